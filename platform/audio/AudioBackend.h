#pragma once
// What sources play through: the SDL mixer with a window, a silent recorder headless and in tests.
#include <cmath>
#include <cstdint>

namespace zen::audio {

class AudioClip;

/// Names one started sound; 0 is no sound at all.
using VoiceId = std::uint32_t;

/// A volume in 0..1; what is not a number reads as silence.
[[nodiscard]] inline float ClampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;
    return std::fmin(volume, 1.0f);
}

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts `clip` at `volume` (0..1), looping until stopped when `loop`; 0 when nothing could start.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    /// Starts `clip` once on a voice of its own, overlapping whatever else plays.
    virtual VoiceId PlayOneShot(const AudioClip& clip, float volume) = 0;
    /// Ends the voice; a voice that has already ended is left alone.
    virtual void Stop(VoiceId voice) = 0;
    [[nodiscard]] virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
};

}  // namespace zen::audio
