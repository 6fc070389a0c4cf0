#pragma once
// The backend that plays sound through SDL_mixer, for runs with a window.
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace zen::audio {

/// Opens the sound device when made and closes it when destroyed; SDL_mixer is process-wide, so at most one
/// is open at a time. Without a usable device it plays into SDL's "dummy" driver (one log line says so).
/// Clips are decoded from their WAV or OGG file when first played and kept until the mixer closes, except
/// the music: one long looping clip at a time plays straight from its file.
class MixerAudio final : public AudioBackend {
public:
    /// Voices that can sound at once; a play beyond them is dropped (its voice id is 0).
    static constexpr int kVoices = 32;
    /// A looping clip at least this long is streamed (while no other is): decoded whole, 24 s of music
    /// would take 8 MB and tens of milliseconds before the first frame.
    static constexpr float kStreamedSeconds = 10.0f;

    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    VoiceId PlayOneShot(const AudioClip& clip, float volume) override;
    void Stop(VoiceId voice) override;
    [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;

    /// False when not even the dummy driver opened; nothing plays then.
    [[nodiscard]] bool isOpen() const { return open_; }
    /// SDL's name of the driver in use ("pulseaudio", "alsa", "dummy", "disk"); empty when closed.
    [[nodiscard]] const std::string& driver() const { return driver_; }
    /// The device's sample rate in Hz; its samples are 16-bit, interleaved over `outputChannels()`.
    [[nodiscard]] int frequency() const { return frequency_; }
    [[nodiscard]] int outputChannels() const { return outputChannels_; }

private:
    struct Chunk;
    struct Stream;

    /// The decoded sound of `clip`; null when it has none (one log line the first time decoding fails).
    Chunk* Decoded(const AudioClip& clip);
    /// Starts `clip` looping from its file; 0 when it cannot be streamed.
    VoiceId PlayStream(const AudioClip& clip, float volume);
    /// The mixer channel playing `voice`, or -1.
    [[nodiscard]] int ChannelOf(VoiceId voice) const;

    bool open_ = false;
    std::string driver_;
    int frequency_ = 0;
    int outputChannels_ = 0;
    std::map<std::filesystem::path, std::unique_ptr<Chunk>> chunks_;  // null where decoding failed
    std::array<VoiceId, kVoices> channelVoices_{};
    std::unique_ptr<Stream> stream_;  // the last clip streamed, kept for its next play
    VoiceId streamVoice_ = 0;         // 0 while no stream plays
    VoiceId lastVoice_ = 0;
};

}  // namespace zen::audio
