/*
 * Drives two audio sources, bgSound for music and clickSound for effects, from two switches kept
 * in Prefs as "AudioValue" and "SoundValue". Awake publishes the instance, checks the references
 * it needs and restores both switches, turning on one that has no stored value. Later the toggles
 * change flag, stored value, playback, volume and button picture together, while the effect
 * methods test soundBool and play their clip through clickSound. The toggles and the enable and
 * disable methods do nothing until Awake has set ready_.
 */
#include "meta/AudioManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace zen {

using engine::Prefs;

void AudioManager::Fields(engine::FieldVisitor& v) {
    v.Field("bgSound", bgSound);
    v.Field("clickSound", clickSound);
    v.Field("backroundscore", backroundscore);
    v.Field("clickClip", clickClip);
    v.Field("collectCoin", collectCoin);
    v.Field("obstacleHit", obstacleHit);
    v.Field("passThroughSound", passThroughSound);
    v.Field("winSound", winSound);
    v.Field("colorswitchsound", colorswitchsound);
    v.Field("dailyRewardsound", dailyRewardsound);
    v.Field("soundBool", soundBool);
    v.Field("musicBool", musicBool);
    v.Field("soundButton", soundButton);
    v.Field("musicButton", musicButton);
    v.Field("toggleSettingCanvas", toggleSettingCanvas);
    v.Field("settingsCanvas", settingsCanvas);
    v.Field("soundOn", soundOn);
    v.Field("soundOff", soundOff);
    v.Field("musicOn", musicOn);
    v.Field("musicOff", musicOff);
}

void AudioManager::Operations(engine::OperationVisitor& v) {
    v.Operation("ToggleMusic", [this] { ToggleMusic(); });
    v.Operation("ToggleSound", [this] { ToggleSound(); });
    v.Operation("HomeButton", [this] { HomeButton(); });
}

void AudioManager::Awake() {
    // Set even when the check below fails, so a caller that finds an instance may still hold one
    // whose toggles do nothing.
    instance = this;
    // Clips and button pictures are not part of this check; PlayAudioOneShot skips a null clip by
    // itself.
    ready_ = bgSound && clickSound && soundButton && musicButton;
    if (!ready_) {
        engine::Debug::LogError("AudioManager on '" + gameObject().path() +
                                "' needs bgSound, clickSound, soundButton and musicButton; the game stays silent");
        return;
    }
    // A stored value replaces the musicBool set in the scene, and any number other than 0 means
    // on.
    if (Prefs::HasKey("AudioValue")) {
        musicBool = Prefs::GetInt("AudioValue") != 0;
        if (musicBool) {
            bgSound->SetVolume(1.0f);
            musicButton->sprite = musicOn;
            bgSound->Play();
        } else {
            // Stores 0 again and mutes the source, but touches neither the picture nor the
            // playback, which is why the next two lines follow.
            DisableAudio();
            musicButton->sprite = musicOff;
            bgSound->Stop();
        }
    } else {
        // With nothing stored, music starts and 1 is stored, so the next start takes the branch
        // above. The button keeps the picture it already has.
        EnableAudio();
    }
    if (Prefs::HasKey("SoundValue")) {
        soundBool = Prefs::GetInt("SoundValue") != 0;
        if (soundBool) {
            clickSound->Play();
            clickSound->SetVolume(1.0f);
            soundButton->sprite = soundOn;
        } else {
            clickSound->Stop();
            clickSound->SetVolume(0.0f);
            soundButton->sprite = soundOff;
            DisableOtherSounds();
        }
    } else {
        EnableOtherSounds();
    }
}

void AudioManager::ToggleMusic() {
    if (!ready_) return;
    // The flag still holds the state from before the call, so true leads to the branch that
    // switches music off.
    if (musicBool) {
        musicButton->sprite = musicOff;
        bgSound->Stop();
        Prefs::SetInt("AudioValue", 0);
        bgSound->SetVolume(0.0f);
        musicBool = false;
        engine::Debug::Log("Music bool made false");
    } else {
        musicButton->sprite = musicOn;
        bgSound->Play();
        Prefs::SetInt("AudioValue", 1);
        bgSound->SetVolume(1.0f);
        musicBool = true;
        engine::Debug::Log("Music bool made true");
    }
}

void AudioManager::ToggleSound() {
    if (!ready_) return;
    if (soundBool) {
        soundButton->sprite = soundOff;
        Prefs::SetInt("SoundValue", 0);
        clickSound->Stop();
        clickSound->SetVolume(0.0f);
        soundBool = false;
    } else {
        soundButton->sprite = soundOn;
        Prefs::SetInt("SoundValue", 1);
        clickSound->Play();
        clickSound->SetVolume(1.0f);
        soundBool = true;
    }
}

// Being static, it plays through the manager whose Awake ran last, although the calling method
// tested the soundBool of its own object.
void AudioManager::PlayAudioOneShot(const std::shared_ptr<audio::AudioClip>& clip) {
    if (instance && instance->clickSound && clip) instance->clickSound->PlayOneShot(clip);
}

void AudioManager::ClickSound() {
    if (soundBool) PlayAudioOneShot(clickClip);
}

void AudioManager::CollectCoin() {
    if (soundBool) PlayAudioOneShot(collectCoin);
}

void AudioManager::ObstacleHit() {
    if (soundBool) PlayAudioOneShot(obstacleHit);
}

void AudioManager::PassthroughSound() {
    if (soundBool) PlayAudioOneShot(passThroughSound);
}

void AudioManager::PlayWinsound() {
    if (soundBool) PlayAudioOneShot(winSound);
}

void AudioManager::ColorswitchSound() {
    if (soundBool) PlayAudioOneShot(colorswitchsound);
}

void AudioManager::DailyRewardSound() {
    if (soundBool) PlayAudioOneShot(dailyRewardsound);
}

// Silences through the volume alone and does not stop the source; a caller that wants it stopped
// does so itself, as Awake does. The choice is stored, so it also holds at the next start.
void AudioManager::DisableAudio() {
    if (!ready_) return;
    Prefs::SetInt("AudioValue", 0);
    musicBool = false;
    bgSound->SetVolume(0.0f);
}

void AudioManager::EnableAudio() {
    if (!ready_) return;
    bgSound->Play();
    Prefs::SetInt("AudioValue", 1);
    musicBool = true;
    bgSound->SetVolume(1.0f);
}

void AudioManager::DisableOtherSounds() {
    if (!ready_) return;
    Prefs::SetInt("SoundValue", 0);
    soundBool = false;
    clickSound->SetVolume(0.0f);
}

// Restoring the volume is enough here, with no Play as in EnableAudio, because effects are started
// one at a time by PlayAudioOneShot.
void AudioManager::EnableOtherSounds() {
    if (!ready_) return;
    Prefs::SetInt("SoundValue", 1);
    soundBool = true;
    clickSound->SetVolume(1.0f);
}

void AudioManager::HomeButton() {
    if (settingsCanvas) settingsCanvas->SetActive(toggleSettingCanvas);
}

}  // namespace zen
