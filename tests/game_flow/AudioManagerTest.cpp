/*
 * Checks how the stored AudioValue and SoundValue switches govern the music, the effects and the
 * toggle pictures. The tests seed Prefs before LoadGame, because the switches are read while the
 * scene loads, and then press the toggles or call the effects. Results are read from the silent
 * audio backend, which lists playing voices and records plays without needing a sound device.
 */
#include <gtest/gtest.h>

#include "platform/audio/SilentAudio.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Image.h"
#include "tests/game_flow/LevelFixture.h"

namespace zen::test {
namespace {

using engine::Prefs;

class AudioManagerTest : public LevelFixture {
protected:
    [[nodiscard]] audio::SilentAudio& sound() { return *harness.modules().silentAudio(); }
    // A voice that is still listed but has volume zero counts as silent, so the tests hold whether
    // music is stopped or only muted.
    [[nodiscard]] bool MusicPlaying() {
        for (const auto& voice : sound().Playing())
            if (voice.clip == "audio/music" && voice.volume > 0.0f) return true;
        return false;
    }
    // Returns the texture pointer itself, so comparing it with musicOn or soundOff checks for the
    // same texture object, not a similar picture.
    [[nodiscard]] std::shared_ptr<render::Texture> Picture(const std::string& toggle) {
        return Object("Canvas/" + toggle).GetComponent<ui::Image>()->sprite;
    }
    /// The clips every named effect played, in order.
    [[nodiscard]] std::vector<audio::PlayRecord> PlayEveryEffect() {
        // Earlier plays are dropped first, so the returned list holds only what the seven calls
        // below cause.
        sound().ClearPlays();
        AudioManager& a = audio();
        a.ClickSound();
        a.CollectCoin();
        a.ObstacleHit();
        a.PassthroughSound();
        a.PlayWinsound();
        a.ColorswitchSound();
        a.DailyRewardSound();
        return sound().plays();
    }
};

TEST_F(AudioManagerTest, AFreshInstallPlaysMusicAndEffectsAndStoresBothSwitches) {
    LoadGame();
    // The fallback of -1 tells a stored 1 from a missing key, which proves that loading wrote the
    // switch.
    EXPECT_EQ(Prefs::GetInt("AudioValue", -1), 1);
    EXPECT_EQ(Prefs::GetInt("SoundValue", -1), 1);
    EXPECT_TRUE(MusicPlaying());
    // The rows follow the call order in PlayEveryEffect, because the vectors are compared element
    // by element.
    const std::vector<audio::PlayRecord> expected{
        {"audio/click", 1, false, true},       {"audio/coin", 1, false, true}, {"audio/hit", 1, false, true},
        {"audio/passthrough", 1, false, true}, {"audio/win", 1, false, true},  {"audio/colorswitch", 1, false, true},
        {"audio/dailyreward", 1, false, true}};
    EXPECT_EQ(PlayEveryEffect(), expected);
}

TEST_F(AudioManagerTest, StoredMusicOffStaysSilentUntilItsToggleStoresOn) {
    Prefs::SetInt("AudioValue", 0);
    LoadGame();
    EXPECT_FALSE(audio().musicBool);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(Picture("MusicToggle"), audio().musicOff);
    // From stored 0 the first toggle must store 1 and the second 0 again, with sound, picture and
    // log following each step.
    audio().ToggleMusic();
    EXPECT_EQ(Prefs::GetInt("AudioValue"), 1);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(Picture("MusicToggle"), audio().musicOn);
    EXPECT_TRUE(harness.log().Contains("Music bool made true"));
    audio().ToggleMusic();
    EXPECT_EQ(Prefs::GetInt("AudioValue"), 0);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_TRUE(harness.log().Contains("Music bool made false"));
}

TEST_F(AudioManagerTest, AnyStoredValueOtherThanZeroMeansOn) {
    // 5 is neither of the values the toggles store, so a comparison with 1 would wrongly read it
    // as off.
    Prefs::SetInt("AudioValue", 5);
    Prefs::SetInt("SoundValue", 5);
    LoadGame();
    EXPECT_TRUE(audio().musicBool);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(Picture("MusicToggle"), audio().musicOn);
    EXPECT_TRUE(audio().soundBool);
    EXPECT_EQ(Picture("SoundToggle"), audio().soundOn);
}

TEST_F(AudioManagerTest, StoredSoundOffSilencesEveryEffectAndADirectOneShotToo) {
    Prefs::SetInt("SoundValue", 0);
    LoadGame();
    EXPECT_FALSE(audio().soundBool);
    EXPECT_EQ(Picture("SoundToggle"), audio().soundOff);
    EXPECT_TRUE(PlayEveryEffect().empty());
    // The named effects leave no record at all when sound is off, whereas the direct call still
    // leaves one, played at volume zero. That is why this half checks the volume and not an empty
    // list.
    AudioManager::PlayAudioOneShot(audio().clickClip);
    ASSERT_EQ(sound().plays().size(), 1u);
    EXPECT_EQ(sound().plays()[0].volume, 0.0f);
}

TEST_F(AudioManagerTest, TheSoundToggleStoresAndAppliesEachChange) {
    LoadGame();
    audio().ToggleSound();
    EXPECT_EQ(Prefs::GetInt("SoundValue"), 0);
    EXPECT_EQ(Picture("SoundToggle"), audio().soundOff);
    EXPECT_TRUE(PlayEveryEffect().empty());
    audio().ToggleSound();
    EXPECT_EQ(Prefs::GetInt("SoundValue"), 1);
    EXPECT_EQ(Picture("SoundToggle"), audio().soundOn);
    EXPECT_EQ(PlayEveryEffect().size(), 7u);
}

TEST_F(AudioManagerTest, TheHomeButtonShowsTheSettingsLayerOnlyWhenAskedTo) {
    LoadGame();
    // The layer is switched on first so that the first HomeButton call has something to hide; with
    // toggleSettingCanvas set, the same call shows it again.
    Object("Canvas/Settings").SetActive(true);
    audio().HomeButton();
    EXPECT_FALSE(Object("Canvas/Settings").activeSelf());
    audio().toggleSettingCanvas = true;
    audio().HomeButton();
    EXPECT_TRUE(Object("Canvas/Settings").activeSelf());
}

TEST_F(AudioManagerTest, EffectsAskedForWithoutAServiceAreDropped) {
    LoadGame();
    // The clip is copied out while the scene is still loaded, since audio() has no manager to
    // return afterwards.
    const auto click = audio().clickClip;
    harness.engine().UnloadScene();
    sound().ClearPlays();
    AudioManager::PlayAudioOneShot(click);
    EXPECT_TRUE(sound().plays().empty());
}

}  // namespace
}  // namespace zen::test
