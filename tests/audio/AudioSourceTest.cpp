/*
 * Drives `AudioSource` components in scenes loaded from JSON and reads the effect from a silent
 * backend. That backend gives two views: `plays()` keeps a record of each start, while `Playing()`
 * lists what is sounding now, so comparing them tells a replaced or stopped sound from one that
 * was not started. A record holds the clip's name, the volume, whether it loops and whether it is
 * a one-shot. Sounds run out in engine time, so tests let them end by running the harness, not by
 * waiting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Resources.h"
#include "tests/audio/WavFile.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using audio::AudioClip;
using audio::AudioDevice;
using audio::AudioSource;
using audio::PlayRecord;
using engine::GameObject;

/// A fixture content folder with two clips, and a silent backend installed for the test.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        audio::RegisterAudioComponents();
        audio::RegisterAudioAssets();
        // The lengths matter to the tests on timing: the coin lasts 0.25 s and the music 0.5 s.
        harness.WriteContent("assets/audio/coin.wav", ToneWav(1000, 0.25, 8000));
        harness.WriteContent("assets/audio/music.wav", ToneWav(220, 0.5, 8000));
        AudioDevice::Set(&silent);
    }
    // Clears the device before the members are destroyed, so no pointer to `silent` is left behind
    // for the next test.
    ~AudioSourceTest() override { AudioDevice::Set(nullptr); }

    /// Loads a scene of one object, "Speaker", whose source has the content fields `fields` (each after a comma).
    AudioSource& Speaker(const std::string& fields) {
        // `fields` is spliced in right after the type, which is why each field brings its own
        // comma. The reference returned belongs to the loaded scene: loading another scene or
        // destroying the object ends its life.
        harness.LoadSceneText(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource")" + fields +
                              "}]}]}");
        return *GameObject::Find("Speaker")->GetComponent<AudioSource>();
    }

    // Asks the engine's resources by path, without an extension. A path with no file gives a
    // silent clip, not null, which the logging test relies on.
    [[nodiscard]] std::shared_ptr<AudioClip> Clip(const std::string& name) {
        return std::dynamic_pointer_cast<AudioClip>(harness.engine().resources().LoadAsset(typeid(AudioClip), name));
    }

    // Declared first so that it is destroyed last, after the harness.
    audio::SilentAudio silent;
    Harness harness;
};

TEST_F(AudioSourceTest, ContentSetsItsFieldsAndSourcesShareOneClipPerPath) {
    harness.LoadSceneText(R"({"objects": [
        {"name": "Jukebox", "components": [{"type": "AudioSource", "clip": "audio/music", "volume": 0.5,
            "loop": true, "playOnAwake": false, "mute": true}]},
        {"name": "Coin", "components": [{"type": "AudioSource", "clip": "audio/coin"}]},
        {"name": "Other coin", "components": [{"type": "AudioSource", "clip": "audio/coin"}]},
        {"name": "Plain", "components": [{"type": "AudioSource"}]}]})");
    EXPECT_TRUE(harness.log().lines().empty());

    const auto& jukebox = *GameObject::Find("Jukebox")->GetComponent<AudioSource>();
    ASSERT_TRUE(jukebox.clip);
    EXPECT_EQ(jukebox.clip->name, "audio/music");
    EXPECT_FALSE(jukebox.clip->isSilent());
    EXPECT_FLOAT_EQ(jukebox.clip->length(), 0.5f);
    EXPECT_EQ(jukebox.volume, 0.5f);
    EXPECT_TRUE(jukebox.loop);
    EXPECT_FALSE(jukebox.playOnAwake);
    EXPECT_TRUE(jukebox.mute);

    const auto& coin = *GameObject::Find("Coin")->GetComponent<AudioSource>();
    ASSERT_TRUE(coin.clip);
    EXPECT_EQ(coin.clip->name, "audio/coin");
    // Compares pointers, not contents: both sources must hold the same clip object.
    EXPECT_EQ(coin.clip, GameObject::Find("Other coin")->GetComponent<AudioSource>()->clip);

    // A source with no fields in its content shows the defaults, among them full volume and no
    // playing on waking.
    const auto& plain = *GameObject::Find("Plain")->GetComponent<AudioSource>();
    EXPECT_EQ(plain.clip, nullptr);
    EXPECT_EQ(plain.volume, 1.0f);
    EXPECT_FALSE(plain.loop);
    EXPECT_FALSE(plain.playOnAwake);
    EXPECT_FALSE(plain.mute);
    // No source here plays on waking, so loading the scene alone must start nothing.
    EXPECT_TRUE(silent.plays().empty());
}

TEST_F(AudioSourceTest, PlayStartsTheClipInPlaceOfWhatItPlayedBefore) {
    AudioSource& source = Speaker(R"(, "clip": "audio/music", "volume": 0.5, "loop": true)");
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(silent.plays(), (std::vector<PlayRecord>{{"audio/music", 0.5f, true, false}}));

    // Setting the fields does not restart anything by itself. The next `Play` picks up the new
    // clip and loop setting.
    source.clip = Clip("audio/coin");
    source.loop = false;
    source.Play();
    EXPECT_EQ(silent.plays().size(), 2u);
    // Two starts are on record but one sound is left, so the second `Play` ended the looping
    // music.
    EXPECT_EQ(silent.Playing(), (std::vector<PlayRecord>{{"audio/coin", 0.5f, false, false}}));

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(silent.Playing().empty());
}

TEST_F(AudioSourceTest, OneShotsPlayAtTheSourceVolumeTimesTheirScaleOnTopOfPlay) {
    AudioSource& source = Speaker(R"(, "clip": "audio/music", "volume": 0.8, "loop": true)");
    source.Play();
    source.PlayOneShot(Clip("audio/coin"), 0.5f);
    source.PlayOneShot(Clip("audio/coin"));
    // The scale multiplies the source's volume: 0.8 * 0.5 = 0.4, and without a scale the one-shot
    // plays at 0.8. One-shots do not take over the source's loop setting.
    EXPECT_EQ(silent.plays(), (std::vector<PlayRecord>{{"audio/music", 0.8f, true, false},
                                                       {"audio/coin", 0.4f, false, true},
                                                       {"audio/coin", 0.8f, false, true}}));
    EXPECT_EQ(silent.Playing().size(), 3u);
    EXPECT_TRUE(source.isPlaying());

    // Stop ends what Play started; the one-shots ring on.
    source.Stop();
    EXPECT_EQ(silent.Playing().size(), 2u);
    // A null clip is ignored: the count of starts stays at three.
    source.PlayOneShot(nullptr);
    EXPECT_EQ(silent.plays().size(), 3u);
}

TEST_F(AudioSourceTest, EverySoundThatStartsLogsOneLineWithItsClipAndVolume) {
    AudioSource& source = Speaker(R"(, "clip": "audio/music", "volume": 0.8)");
    source.Play();
    source.PlayOneShot(Clip("audio/coin"), 0.5f);
    source.PlayOneShot(nullptr);
    // This path has no file, so it yields a silent clip. Playing it must not claim that a sound
    // was heard.
    source.PlayOneShot(Clip("audio/missing"));
    source.mute = true;
    source.Play();
    source.PlayOneShot(Clip("audio/coin"));
    source.mute = false;
    // Takes the backend away for one call and puts it back afterwards, so the call in between has
    // nothing to play on.
    AudioDevice::Set(nullptr);
    source.PlayOneShot(Clip("audio/coin"));
    AudioDevice::Set(&silent);

    std::vector<std::string> lines;
    // Keeps the lines that begin with "audio: ". The error about the missing file begins with
    // "audio clip" and so drops out here.
    for (const auto& line : harness.log().lines())
        if (line.text.rfind("audio: ", 0) == 0) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"audio: played audio/music at volume 0.8",
                                               "audio: played audio/coin at volume 0.4"}))
        << "no clip, a clip without a file, a muted source and a missing backend log nothing";
}

TEST_F(AudioSourceTest, VolumesAreKeptWithinZeroAndOne) {
    // `played` is what `Play` must use and `oneShot` the limited product of volume and scale. For
    // volume 0.5 and scale 4 the product 2 is cut to 1, while `Play` stays at 0.5. A volume that
    // is not a number counts as 0, and an infinite scale ends at 1.
    const struct {
        float volume;
        float scale;
        float played;
        float oneShot;
    } cases[] = {
        {2.0f, 1.0f, 1.0f, 1.0f},
        {-1.0f, 1.0f, 0.0f, 0.0f},
        {0.5f, 4.0f, 0.5f, 1.0f},
        {0.5f, -2.0f, 0.5f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f, 0.0f},
        {1.0f, std::numeric_limits<float>::infinity(), 1.0f, 1.0f},
    };
    AudioSource& source = Speaker(R"(, "clip": "audio/coin")");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", scale " << c.scale);
        // Leaves just this case's two starts in the record, so index 0 is `Play` and index 1 the
        // one-shot.
        silent.ClearPlays();
        source.volume = c.volume;
        source.Play();
        source.PlayOneShot(source.clip, c.scale);
        ASSERT_EQ(silent.plays().size(), 2u);
        EXPECT_EQ(silent.plays()[0].volume, c.played);
        EXPECT_EQ(silent.plays()[1].volume, c.oneShot);
    }
}

TEST_F(AudioSourceTest, SetVolumeReachesWhatPlayStarted) {
    AudioSource& source = Speaker(R"(, "clip": "audio/music", "loop": true)");
    source.Play();
    source.PlayOneShot(Clip("audio/coin"));
    // Changes the field and also the voice already sounding from `Play`. The one-shot keeps its
    // 1.0, because its volume was fixed when it started.
    source.SetVolume(0.3f);
    EXPECT_EQ(source.volume, 0.3f);
    EXPECT_EQ(silent.Playing(),
              (std::vector<PlayRecord>{{"audio/music", 0.3f, true, false}, {"audio/coin", 1.0f, false, true}}));
    EXPECT_EQ(silent.plays()[0].volume, 1.0f) << "the record keeps the volume the voice started at";
}

TEST_F(AudioSourceTest, AMutedSourceStartsNothing) {
    AudioSource& source = Speaker(R"(, "clip": "audio/music", "loop": true, "mute": true, "playOnAwake": true)");
    source.Play();
    source.PlayOneShot(Clip("audio/coin"));
    // Covers three ways to start a sound while muted: waking with `playOnAwake` set, `Play` and a
    // one-shot.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(silent.plays().empty());

    source.mute = false;
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // The mute is set as a plain field, and the check comes after the next `Play`: that call stops
    // the old voice and starts no new one.
    source.mute = true;
    source.Play();
    EXPECT_FALSE(source.isPlaying()) << "playing again while muted ends the earlier sound too";
    EXPECT_TRUE(silent.Playing().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceWakesAndEachTimeItIsEnabled) {
    harness.LoadSceneText(R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "audio/music", "loop": true,
            "playOnAwake": true}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "audio/music"}]},
        {"name": "Asleep", "active": false, "components": [{"type": "AudioSource", "clip": "audio/coin",
            "playOnAwake": true}]}]})");
    // One start from three sources: "Quiet" does not ask to play on waking, and "Asleep" is
    // inactive and has not woken yet.
    EXPECT_EQ(silent.plays(), (std::vector<PlayRecord>{{"audio/music", 1.0f, true, false}}));
    auto& source = *GameObject::Find("Speaker")->GetComponent<AudioSource>();
    EXPECT_TRUE(source.isPlaying());

    source.SetEnabled(false);
    EXPECT_TRUE(silent.Playing().empty());
    source.SetEnabled(true);
    // Enabling starts the clip afresh, giving a second record, while disabling had ended the first
    // voice, so one is sounding.
    EXPECT_EQ(silent.plays().size(), 2u);
    EXPECT_EQ(silent.Playing().size(), 1u);

    // Taken from the scene's roots as the last object in the file. The assertion on its name
    // catches a change in that order before the object is used.
    GameObject& asleep = *harness.engine().sceneRoots().back();
    ASSERT_EQ(asleep.name, "Asleep");
    asleep.SetActive(true);
    EXPECT_EQ(silent.plays().back(), (PlayRecord{"audio/coin", 1.0f, false, false}));
}

TEST_F(AudioSourceTest, DisablingOrDestroyingASourceStopsEverythingItStarted) {
    const struct {
        const char* way;
        // The harness is passed along because some ways need a frame to run or another scene to
        // load.
        std::function<void(GameObject& speaker, Harness& h)> apply;
    } ways[] = {
        {"disabling the source", [](GameObject& s, Harness&) { s.GetComponent<AudioSource>()->SetEnabled(false); }},
        {"deactivating its object", [](GameObject& s, Harness&) { s.SetActive(false); }},
        {"deactivating its parent", [](GameObject& s, Harness&) { s.parent()->SetActive(false); }},
        {"destroying its object",
         [](GameObject& s, Harness& h) {
             // `Destroy` is followed by a frame so that it can take effect, whereas
             // `DestroyImmediate` below is checked without one.
             engine::Destroy(s);
             h.RunFrames(1);
         }},
        {"destroying the source",
         [](GameObject& s, Harness& h) {
             engine::Destroy(*s.GetComponent<AudioSource>());
             h.RunFrames(1);
         }},
        {"destroying its object at once", [](GameObject& s, Harness&) { engine::DestroyImmediate(s); }},
        {"loading another scene", [](GameObject&, Harness& h) { h.LoadSceneText(R"({"objects": [{"name": "Bare"}]})"); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // Loaded anew for each way, since the previous one may have destroyed the objects. "Rig"
        // is there to give the speaker a parent to deactivate.
        harness.LoadSceneText(R"({"objects": [{"name": "Rig", "children": [{"name": "Speaker", "components": [
            {"type": "AudioSource", "clip": "audio/music", "loop": true}]}]}]})");
        GameObject& speaker = *GameObject::Find("Rig/Speaker");
        auto& source = *speaker.GetComponent<AudioSource>();
        source.Play();
        source.PlayOneShot(Clip("audio/coin"));
        // Both the looping music and the one-shot must be sounding first, or the empty list below
        // would prove nothing.
        ASSERT_EQ(silent.Playing().size(), 2u);
        w.apply(speaker, harness);
        // Looks at the backend alone: after some of these ways `speaker` and `source` refer to
        // destroyed objects.
        EXPECT_TRUE(silent.Playing().empty());
    }
}

TEST_F(AudioSourceTest, ASoundEndsAfterItsClipInEngineTimeUnlessItLoops) {
    AudioSource& coin = Speaker(R"(, "clip": "audio/coin")");
    coin.Play();
    // The clip lasts 0.25 s, so it still sounds at 0.2 s and is over at 0.3 s, after the second
    // step.
    harness.RunSeconds(0.2);
    EXPECT_TRUE(coin.isPlaying());
    harness.RunSeconds(0.1);
    EXPECT_FALSE(coin.isPlaying());

    coin.loop = true;
    coin.Play();
    // Two seconds are eight lengths of the clip, so a sound still playing then must be looping.
    harness.RunSeconds(2.0);
    EXPECT_TRUE(coin.isPlaying());
}

TEST_F(AudioSourceTest, AnInactiveSourceRefusesToPlayWithOneLineEachTime) {
    AudioSource& source = Speaker(R"(, "clip": "audio/coin")");
    source.SetEnabled(false);
    source.Play();
    ASSERT_EQ(harness.log().lines().size(), 1u);
    EXPECT_TRUE(harness.log().lines()[0].error);
    EXPECT_EQ(harness.log().lines()[0].text,
              "an audio source cannot play on the inactive or disabled object 'Speaker'");
    source.PlayOneShot(source.clip);
    // The second refusal logs again: these lines are not limited to one for each source.
    EXPECT_EQ(harness.log().lines().size(), 2u);
    EXPECT_TRUE(silent.plays().empty());
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsButNotTheVoice) {
    AudioSource& original = Speaker(R"(, "clip": "audio/music", "loop": true, "volume": 0.6)");
    original.Play();
    GameObject& copy = engine::Instantiate(original.gameObject());
    const auto& copied = *copy.GetComponent<AudioSource>();
    EXPECT_EQ(copied.clip, original.clip);
    EXPECT_EQ(copied.volume, 0.6f);
    EXPECT_TRUE(copied.loop);
    EXPECT_FALSE(copied.isPlaying());

    // Destroying a source stops its sounds, so if the copy shared the original's voice, the music
    // would end here.
    engine::DestroyImmediate(copy);
    EXPECT_TRUE(original.isPlaying());
}

TEST_F(AudioSourceTest, WithoutABackendSourcesStaySilent) {
    AudioSource& source = Speaker(R"(, "clip": "audio/music", "playOnAwake": true)");
    // The sound started on waking, while the backend was still set. It is the one record this test
    // expects.
    EXPECT_EQ(silent.plays().size(), 1u);
    AudioDevice::Set(nullptr);
    source.Play();
    source.PlayOneShot(source.clip);
    source.SetVolume(0.5f);
    // A sound was started earlier, but with no backend to ask the source reports that it is not
    // playing.
    EXPECT_FALSE(source.isPlaying());
    AudioDevice::Set(&silent);
    // Still one: the calls made without a backend were dropped, not saved up until it returned.
    EXPECT_EQ(silent.plays().size(), 1u);
}

}  // namespace
}  // namespace zen::test
