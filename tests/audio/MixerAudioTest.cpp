/*
 * Checks the mixer from three sides: its own answers about voices, the lines it logs, and the
 * samples SDL's disk driver writes. The fixture names a driver in the environment first, because a
 * mixer picks its driver when it is constructed. Clips are written from memory into a temporary
 * folder and loaded through the ordinary loader, while the last test plays the game's own. For a
 * test of real output, MixOnDisk plays on a disk mixer, closes it and passes the raw file to
 * Listen, which measures length, pitch and peak. Sound runs in real time here, so the tests sleep
 * or poll rather than step frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerAudio.h"
#include "platform/engine/Log.h"
#include "tests/audio/WavFile.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

using audio::AudioClip;
using audio::MixerAudio;
using audio::VoiceId;

/// Environment variables set for one test, put back as they were after it.
class Environment {
public:
    // Has to be spelled out, since declaring the deleted copy constructor removes the implicit
    // default one.
    Environment() = default;
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    // A variable that was not set before is removed again, not left behind as an empty string.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    // Keeps the old value on the first call for a name only. When the fixture sets "dummy" and
    // MixOnDisk then sets "disk", the value put back is the one from before the fixture, not
    // "dummy".
    void Set(const std::string& name, const std::string& value) {
        if (!saved_.contains(name)) {
            // The text is copied into a string before setenv runs, as setenv may invalidate the
            // pointer getenv returned.
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(name.c_str(), value.c_str(), 1);
    }

private:
    // By name, the value before the first Set; nullopt means the variable did not exist.
    std::map<std::string, std::optional<std::string>> saved_;
};

/// The loud stretch of the left channel of what SDL's disk driver wrote.
struct Heard {
    double seconds = 0.0;    ///< from the first loud sample to the last
    double frequency = 0.0;  ///< from its zero crossings
    // Largest signed 16-bit sample of the stretch; swings below zero do not count.
    int peak = 0;
};

// Reads `raw` as interleaved signed 16-bit samples in the machine's byte order. Both `channels`
// and `rate` must be above zero, as they are divided by. Gives nullopt when no sample is loud,
// which includes empty input.
std::optional<Heard> Listen(const std::string& raw, int channels, int rate) {
    // Two bytes per sample and channel; an incomplete frame at the end is dropped by the division.
    const std::size_t frames = raw.size() / (2 * static_cast<std::size_t>(channels));
    std::vector<int> left(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t sample = 0;
        // Copied because the bytes of a string need not be aligned for a 16-bit read. In stereo,
        // frame 3 starts at byte 12 and its left sample comes first.
        std::memcpy(&sample, raw.data() + i * 2 * channels, sizeof sample);
        left[i] = sample;
    }
    // ToneWav peaks near 16383, so 2000 is about an eighth of a full-volume tone.
    const auto loud = [](int sample) { return std::abs(sample) > 2000; };
    const auto first = std::find_if(left.begin(), left.end(), loud);
    if (first == left.end()) return std::nullopt;
    // base() of a reverse iterator points one past the element found, so [first, last) includes
    // the last loud sample. The search cannot fail, as a loud sample was found from the front.
    const auto last = std::find_if(left.rbegin(), left.rend(), loud).base();
    Heard heard;
    // At least one sample lies in the range, so `seconds` is above zero and can be divided by
    // below.
    heard.seconds = static_cast<double>(last - first) / rate;
    heard.peak = *std::max_element(first, last);
    int crossings = 0;
    // Adds one for each pair of neighbours on different sides of zero; zero itself counts as
    // positive.
    for (auto it = first + 1; it != last; ++it) crossings += (*(it - 1) < 0) != (*it < 0);
    // A sine crosses zero twice per period: 880 crossings in 0.5 s make 880 / 2 / 0.5 = 880 Hz.
    heard.frequency = crossings / 2.0 / heard.seconds;
    return heard;
}

/// Tests open the mixer on SDL's dummy driver unless they pick another, so no real device ever sounds.
class MixerAudioTest : public ::testing::Test {
protected:
    // Runs before the test body, so a mixer built there already sees the dummy driver. The echo
    // belongs to a log that outlives the fixture, which is why the destructor turns it on again.
    MixerAudioTest() {
        engine::TheLog().SetEcho(false);
        environment.Set("SDL_AUDIODRIVER", "dummy");
    }
    ~MixerAudioTest() override { engine::TheLog().SetEcho(true); }

    /// Writes `bytes` as the file "audio/<file>" of the fixture content and loads it as a clip.
    [[nodiscard]] std::shared_ptr<AudioClip> Clip(const std::string& file, const std::string& bytes) const {
        folder.Write("assets/audio/" + file, bytes);
        // The loader is given the name without its extension: "tone.wav" is asked for as
        // "audio/tone".
        return AudioClip::Load(folder.path(), "audio/" + std::filesystem::path(file).stem().string());
    }

    /// Polls `done` for up to `seconds` of real time; whether it came true.
    static bool WaitFor(const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline, so one that already holds succeeds even
        // with no time to wait.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    struct DiskMix {
        bool opened = false;         ///< false: the disk driver did not open here
        std::optional<Heard> heard;  ///< nothing: the mix held only silence
    };
    /// Runs `play` on a mixer over SDL's disk driver, then listens to what the driver wrote.
    DiskMix MixOnDisk(const std::function<void(MixerAudio&)>& play) {
        // Both variables must be set before the mixer below is constructed, since SDL reads them
        // when it opens the device.
        environment.Set("SDL_AUDIODRIVER", "disk");
        environment.Set("SDL_DISKAUDIOFILE", (folder.path() / "mix.raw").string());
        // Kept outside the block because they are needed after the mixer is gone.
        int rate = 0;
        int channels = 0;
        {
            // Lives in a block of its own so that the device is closed before the file is read.
            MixerAudio mixer;
            // An SDL without the disk driver leaves `opened` false, and the callers then skip
            // instead of failing.
            if (mixer.driver() != "disk") return {};
            rate = mixer.frequency();
            channels = mixer.outputChannels();
            play(mixer);
            // A few more buffers, so that the sound's end is in the file before the device closes.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Listen divides by both numbers, so it is called only when they are positive.
        return {true, rate > 0 && channels > 0 ? Listen(folder.Read("mix.raw"), channels, rate) : std::nullopt};
    }

    // Declared first and so destroyed last: the variables are put back after the folder and the
    // log capture are gone.
    Environment environment;
    TempFolder folder{"audio"};
    engine::LogCapture log;
};

TEST_F(MixerAudioTest, MixesAToneThatTheDiskDriverWritesOut) {
    const auto tone = Clip("tone.wav", ToneWav(880, 0.5, 44100));
    const DiskMix mix = MixOnDisk([&](MixerAudio& mixer) {
        const VoiceId voice = mixer.Play(*tone, 1.0f, false);
        // A fatal assertion in here leaves only the lambda; the checks after MixOnDisk still run.
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(mixer.IsPlaying(voice));
        EXPECT_TRUE(WaitFor([&] { return !mixer.IsPlaying(voice); }, 5.0));
    });
    if (!mix.opened) GTEST_SKIP() << "SDL's disk audio driver did not open here";
    ASSERT_TRUE(mix.heard) << "the mix holds only silence";
    EXPECT_NEAR(mix.heard->seconds, 0.5, 0.02);
    // The tone peaks at 0.5 * 32767, about 16383, which leaves room for losses in conversion to
    // the device's format.
    EXPECT_GT(mix.heard->peak, 12000);
    EXPECT_NEAR(mix.heard->frequency, 880.0, 15.0);
}

TEST_F(MixerAudioTest, LongLoopingMusicStreamsFromItsFileIntoTheMix) {
    // One second longer than kStreamedSeconds, to be clearly on the streamed side.
    const auto music = Clip("music.wav", ToneWav(440, MixerAudio::kStreamedSeconds + 1.0, 22050));
    const DiskMix mix = MixOnDisk([&](MixerAudio& mixer) {
        const VoiceId voice = mixer.Play(*music, 1.0f, true);
        ASSERT_NE(voice, 0u);
        // The loop would go on by itself, so this sleep sets how much is heard: about 0.5 s,
        // checked with wide bounds because sleeps are inexact.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(mixer.IsPlaying(voice));
        mixer.Stop(voice);
        EXPECT_FALSE(mixer.IsPlaying(voice));
    });
    if (!mix.opened) GTEST_SKIP() << "SDL's disk audio driver did not open here";
    ASSERT_TRUE(mix.heard) << "the streamed music was not mixed";
    EXPECT_GT(mix.heard->seconds, 0.3);
    EXPECT_LT(mix.heard->seconds, 1.0) << "it stopped when told";
    EXPECT_NEAR(mix.heard->frequency, 440.0, 15.0);
}

// One long loop streams; a second one meanwhile is decoded; each voice keeps to its own sound.
TEST_F(MixerAudioTest, AStreamedLoopAndADecodedOneFollowTheirOwnVoices) {
    MixerAudio mixer;
    // At 8000 samples a second these long clips take only 16000 bytes per second of sound.
    const auto first = Clip("first.wav", ToneWav(220, MixerAudio::kStreamedSeconds, 8000));
    const auto second = Clip("second.wav", ToneWav(330, MixerAudio::kStreamedSeconds, 8000));
    const VoiceId streamed = mixer.Play(*first, 0.5f, true);
    const VoiceId decoded = mixer.Play(*second, 0.5f, true);
    ASSERT_NE(streamed, 0u);
    ASSERT_NE(decoded, 0u);
    EXPECT_NE(streamed, decoded);
    EXPECT_TRUE(mixer.IsPlaying(streamed));
    EXPECT_TRUE(mixer.IsPlaying(decoded));
    mixer.SetVolume(streamed, 0.1f);
    mixer.Stop(streamed);
    EXPECT_FALSE(mixer.IsPlaying(streamed));
    EXPECT_TRUE(mixer.IsPlaying(decoded)) << "stopping the stream left the decoded loop alone";

    // Starts the streamed clip while the decoded loop is still going, so the stops can now be
    // checked in the other order.
    const VoiceId again = mixer.Play(*first, 0.5f, true);
    EXPECT_TRUE(mixer.IsPlaying(again)) << "the stream plays again after a stop";
    mixer.Stop(decoded);
    EXPECT_TRUE(mixer.IsPlaying(again)) << "stopping the decoded loop left the stream alone";
    EXPECT_FALSE(mixer.IsPlaying(decoded));
    // Neither kind of playback may have logged a complaint on the way.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MixerAudioTest, WithoutAUsableDeviceItFallsBackToTheDummyDriverWithOneLine) {
    // Replaces the fixture's "dummy", so that the first attempt to open a device fails.
    environment.Set("SDL_AUDIODRIVER", "no-such-driver");
    MixerAudio mixer;
    EXPECT_TRUE(mixer.isOpen());
    EXPECT_EQ(mixer.driver(), "dummy");
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].text.starts_with("audio: no sound device ("));
    EXPECT_TRUE(log.lines()[0].text.ends_with("); sound goes to the dummy driver"));
    EXPECT_NE(mixer.Play(*Clip("tone.wav", ToneWav(440, 0.2, 22050)), 1.0f, false), 0u);
}

TEST_F(MixerAudioTest, OverlappingSoundsGetAVoiceEachUpToThirtyTwo) {
    MixerAudio mixer;
    ASSERT_EQ(mixer.driver(), "dummy");
    // Two seconds long, so that the first sound is still going when the last voice is taken; an
    // early end would free a voice for the extra sound.
    const auto tone = Clip("tone.wav", ToneWav(440, 2.0, 22050));
    // A set drops repeated ids, so its size shows that they all differ.
    std::set<VoiceId> voices;
    for (int i = 0; i < MixerAudio::kVoices; ++i) {
        const VoiceId voice = mixer.PlayOneShot(*tone, 0.1f);
        EXPECT_TRUE(mixer.IsPlaying(voice)) << "sound " << i;
        voices.insert(voice);
    }
    // Written as a number on purpose of the check: changing kVoices makes this fail too.
    EXPECT_EQ(voices.size(), 32u);
    EXPECT_FALSE(voices.contains(0u));
    EXPECT_EQ(mixer.PlayOneShot(*tone, 0.1f), 0u) << "every voice is busy";

    mixer.Stop(*voices.begin());
    EXPECT_NE(mixer.PlayOneShot(*tone, 0.1f), 0u);
}

TEST_F(MixerAudioTest, StopAndIsPlayingFollowEachVoice) {
    MixerAudio mixer;
    const auto blip = Clip("blip.wav", ToneWav(440, 0.05, 22050));
    const auto hum = Clip("hum.wav", ToneWav(110, 0.2, 22050));
    // Zero is what a failed Play returns, so it must not pass for a playing voice.
    EXPECT_FALSE(mixer.IsPlaying(0));

    const VoiceId looping = mixer.Play(*hum, 0.5f, true);
    ASSERT_NE(looping, 0u);
    // Twice the length of the 0.2 s clip, so a sound that did not loop would be over.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(mixer.IsPlaying(looping)) << "a looping sound outlasts its clip";
    mixer.SetVolume(looping, 0.1f);
    mixer.Stop(looping);
    EXPECT_FALSE(mixer.IsPlaying(looping));
    // Stopping a voice that is already stopped must do no harm.
    mixer.Stop(looping);

    const VoiceId once = mixer.Play(*blip, 1.0f, false);
    ASSERT_NE(once, 0u);
    EXPECT_TRUE(WaitFor([&] { return !mixer.IsPlaying(once); }, 2.0)) << "a sound that does not loop ends";
    // The new sound may take the channel that `once` had, so ids must tell the two sounds apart.
    const VoiceId next = mixer.Play(*hum, 1.0f, true);
    EXPECT_TRUE(mixer.IsPlaying(next));
    EXPECT_FALSE(mixer.IsPlaying(once)) << "an ended voice stays ended when its channel plays again";
    mixer.Stop(once);
    EXPECT_TRUE(mixer.IsPlaying(next)) << "stopping an ended voice leaves the channel's new sound alone";
}

TEST_F(MixerAudioTest, AClipThatCannotBeDecodedLogsOnceAndPlaysNothing) {
    // The explicit length 6 keeps the zero byte in the string, where a plain literal would end at
    // it. The WAV is valid except for its encoding tag at offset 20, which ToneWav writes as 1.
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"broken.ogg", std::string("OggS\0\x02", 6) + std::string(64, '\x5a')},
        {"strange.wav", WithField(ToneWav(440, 0.1, 22050), 20, 0x1234, 2)},
    };
    MixerAudio mixer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto clip = Clip(c.file, c.bytes);
        // Loading has to succeed, so that the failure below comes from playing the clip.
        ASSERT_FALSE(clip->isSilent());
        log.Clear();
        EXPECT_EQ(mixer.Play(*clip, 1.0f, false), 0u);
        EXPECT_EQ(mixer.PlayOneShot(*clip, 1.0f), 0u);
        // Two attempts, one line: the failure is reported once per clip, not once per call.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.lines()[0].error);
        EXPECT_TRUE(log.lines()[0].text.starts_with("audio clip '" + clip->name + "': cannot decode it ("));
    }

    log.Clear();
    // Made without the loader, so a line in the log could only come from the mixer.
    AudioClip silent;
    silent.name = "audio/nothing";
    EXPECT_EQ(mixer.Play(silent, 1.0f, true), 0u);
    EXPECT_TRUE(log.lines().empty()) << "the loader has told of a silent clip already";
}

TEST_F(MixerAudioTest, ASecondMixerStaysClosedWhileOneIsOpen) {
    MixerAudio first;
    ASSERT_TRUE(first.isOpen());
    const auto tone = Clip("tone.wav", ToneWav(440, 0.5, 22050));
    {
        // Its block ends before `first` plays, so the second mixer's destructor has run by then.
        MixerAudio second;
        EXPECT_FALSE(second.isOpen());
        EXPECT_EQ(second.driver(), "");
        EXPECT_EQ(second.Play(*tone, 1.0f, false), 0u);
        EXPECT_EQ(log.Count("a mixer is open already"), 1);
    }
    const VoiceId voice = first.Play(*tone, 1.0f, false);
    EXPECT_TRUE(first.IsPlaying(voice)) << "closing the second left the first open";
}

TEST_F(MixerAudioTest, DecodesEveryClipOfTheGame) {
    const struct {
        const char* name;
        float shortest;
        float longest;
    } clips[] = {
        {"audio/click", 0.01f, 0.1f},      {"audio/coin", 0.15f, 0.5f},   {"audio/hit", 0.2f, 0.8f},
        {"audio/passthrough", 0.2f, 1.0f}, {"audio/win", 0.5f, 2.5f},     {"audio/colorswitch", 0.05f, 0.4f},
        {"audio/dailyreward", 0.5f, 3.0f}, {"audio/music", 20.0f, 30.0f},
    };
    // Opens the shipped content instead of the fixture's temporary folder.
    const Harness game(ContentSource::Real);
    MixerAudio mixer;
    // Drops what starting the game and the mixer may have logged, so the final check covers the
    // clips alone.
    log.Clear();
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        const auto clip = AudioClip::Load(game.contentPath(), c.name);
        EXPECT_FALSE(clip->isSilent());
        EXPECT_GE(clip->length(), c.shortest);
        EXPECT_LE(clip->length(), c.longest);
        // Zero volume still has to yield a voice, so the clip must be decoded though nothing is
        // heard.
        const VoiceId voice = mixer.Play(*clip, 0.0f, false);
        EXPECT_NE(voice, 0u);
        mixer.Stop(voice);
    }
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace zen::test
