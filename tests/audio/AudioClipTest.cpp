/*
 * Loads audio clips by name from a temporary content folder and checks which file is chosen, what
 * length is read and what is logged when no usable file exists. The sound files are built in
 * memory, and some are then altered at fixed byte offsets to reach particular branches of the
 * loader. A failed load still yields a clip, one that is silent and has length zero, so a scene
 * with a missing sound keeps working. The last test follows such a clip through scene loading to
 * the silent backend, which records what sources start.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Resources.h"
#include "tests/audio/WavFile.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using audio::AudioClip;

/// `wav` with a chunk of odd size, and its pad byte, between the format and the samples.
std::string WithChunkBeforeData(std::string wav) {
    // Byte 36 is where the format chunk ends: 12 bytes of RIFF header, 8 of chunk header and 16 of
    // format. The insert is 12 bytes: the id, a little-endian size of 3, three bytes and the pad
    // that brings the chunk to an even length. The explicit count is needed because the literal
    // contains zeros, which would otherwise end the string early.
    wav.insert(36, std::string("LIST\x03\0\0\0abc\0", 12));
    return wav;
}

// An Ogg page header's start and filler: the loader only checks the first bytes.
const std::string kOgg = std::string("OggS\0\x02", 6) + std::string(40, '\x11');

class AudioClipTest : public ::testing::Test {
protected:
    AudioClipTest() {
        audio::RegisterAudioComponents();
        audio::RegisterAudioAssets();
        audio::AudioDevice::Set(&silent);
    }
    // The body runs before the members are destroyed, so the device pointer is cleared while
    // `silent` still exists.
    ~AudioClipTest() override { audio::AudioDevice::Set(nullptr); }

    // `name` has no extension, since finding the file is the loader's work. The result is null if
    // the asset is not an `AudioClip`, so callers assert it before use.
    [[nodiscard]] std::shared_ptr<AudioClip> Load(const std::string& name) {
        return std::dynamic_pointer_cast<AudioClip>(harness.engine().resources().LoadAsset(typeid(AudioClip), name));
    }

    // Declared before the harness and therefore destroyed after it, so the backend outlives the
    // harness.
    audio::SilentAudio silent;
    Harness harness;
};

TEST_F(AudioClipTest, FindsItsFileAndReadsItsLength) {
    const std::string tone = ToneWav(440, 0.25, 8000);
    // "listed" has a chunk to skip before the samples. "streamed" claims 0xFFFFFFFF bytes of
    // samples, so its length has to come from the bytes really there. "vorbis" has length 0 and
    // yet is not silent: its length is merely unknown. "both" shows that the WAV file is
    // preferred.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // extension, bytes
        const char* chosen;                                      // the extension of the file it plays
        float length;
    } cases[] = {
        {"plain", {{".wav", tone}}, ".wav", 0.25f},
        {"listed", {{".wav", WithChunkBeforeData(tone)}}, ".wav", 0.25f},
        {"streamed", {{".wav", WithField(tone, 40, 0xFFFFFFFFu)}}, ".wav", 0.25f},
        {"vorbis", {{".ogg", kOgg}}, ".ogg", 0.0f},
        {"both", {{".wav", tone}, {".ogg", kOgg}}, ".wav", 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("audio/") + c.name;
        for (const auto& [extension, bytes] : c.files) harness.WriteContent("assets/" + name + extension, bytes);
        const auto clip = Load(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_FALSE(clip->isSilent());
        EXPECT_EQ(clip->file(), harness.contentPath() / "assets" / (name + c.chosen));
        EXPECT_NEAR(clip->length(), c.length, 1e-6);
    }
    // Checked once for all the cases: neither the oversized length nor the second file of "both"
    // may cause a message.
    EXPECT_TRUE(harness.log().lines().empty());
}

TEST_F(AudioClipTest, AMissingOrUnreadableFileGivesASilentClipAndOneLine) {
    const std::string tone = ToneWav(440, 0.25, 8000);
    // "cut" stops inside the format chunk, at byte 30 of 36, and "dataless" right after it, with
    // no samples chunk. "rateless" has zero at offset 28, the bytes per second, by which a length
    // cannot be divided. "noise" differs from a real page in its fourth byte.
    const struct {
        const char* name;
        const char* extension;  // of the file written; none when null
        std::string bytes;
        const char* logLine;
    } cases[] = {
        {"missing", nullptr, "",
         "audio clip 'audio/missing': no file content/assets/audio/missing.wav or .ogg; it plays silence"},
        {"text", ".wav", "just some words",
         "audio clip 'audio/text': content/assets/audio/text.wav is not a WAV file; it plays silence"},
        {"cut", ".wav", tone.substr(0, 30),
         "audio clip 'audio/cut': content/assets/audio/cut.wav is not a WAV file; it plays silence"},
        {"dataless", ".wav", tone.substr(0, 36),
         "audio clip 'audio/dataless': content/assets/audio/dataless.wav is not a WAV file; it plays silence"},
        {"rateless", ".wav", WithField(tone, 28, 0),
         "audio clip 'audio/rateless': content/assets/audio/rateless.wav is not a WAV file; it plays silence"},
        {"noise", ".ogg", "OggT and more",
         "audio clip 'audio/noise': content/assets/audio/noise.ogg is not an Ogg file; it plays silence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("audio/") + c.name;
        if (c.extension) harness.WriteContent("assets/" + name + c.extension, c.bytes);
        // The line count below is for one case, so lines from the previous case must go first.
        harness.log().Clear();
        const auto clip = Load(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_TRUE(clip->isSilent());
        EXPECT_EQ(clip->length(), 0.0f);
        ASSERT_EQ(harness.log().lines().size(), 1u);
        EXPECT_TRUE(harness.log().lines()[0].error);
        EXPECT_EQ(harness.log().lines()[0].text, c.logLine);
    }
}

TEST_F(AudioClipTest, AMissingClipInASceneLogsOneLineAndPlaysSilence) {
    const std::string scene = R"({"objects": [
        {"name": "A", "components": [{"type": "AudioSource", "clip": "audio/missing", "playOnAwake": true}]},
        {"name": "B", "components": [{"type": "AudioSource", "clip": "audio/missing"}]}]})";
    harness.LoadSceneText(scene);
    // Loading the same scene again makes two more sources with the missing clip. Four sources in
    // all must still lead to a single line.
    harness.LoadSceneText(scene);
    harness.RunFrames(2);
    EXPECT_EQ(harness.log().lines().size(), 1u);
    EXPECT_EQ(harness.log().Count("'audio/missing'"), 1);

    auto& source = *engine::GameObject::Find("B")->GetComponent<audio::AudioSource>();
    ASSERT_TRUE(source.clip);
    EXPECT_TRUE(source.clip->isSilent());
    source.Play();
    EXPECT_FALSE(source.isPlaying()) << "a clip of no known length is over as soon as it starts";
    // Three starts: "A" plays on waking in each of the two loads, and "B" is played by hand. A
    // silent clip is thus still handed to the backend.
    EXPECT_EQ(silent.plays(), (std::vector<audio::PlayRecord>(3, {"audio/missing", 1.0f, false, false})));
}

}  // namespace
}  // namespace zen::test
