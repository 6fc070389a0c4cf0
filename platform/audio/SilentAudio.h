#pragma once
// The backend for headless runs and tests: it keeps a record of every play and never opens a device.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace zen::audio {

/// One started sound as a silent backend saw it.
struct PlayRecord {
    std::string clip;  ///< the clip's resource path
    float volume = 1.0f;
    bool loop = false;
    bool oneShot = false;
    bool operator==(const PlayRecord&) const = default;
};

/// Voices last as long as their clip in the engine's unscaled time (not at all when the length is not known);
/// looping ones last until stopped.
class SilentAudio final : public AudioBackend {
public:
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    VoiceId PlayOneShot(const AudioClip& clip, float volume) override;
    void Stop(VoiceId voice) override;
    [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;

    /// Every play since the start or the last ClearPlays, in order, with the volume it started at.
    [[nodiscard]] const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    /// The voices still playing, in the order they started, with their volume now.
    [[nodiscard]] std::vector<PlayRecord> Playing() const;

private:
    struct Voice {
        PlayRecord play;
        double endsAt = 0.0;
    };

    VoiceId Start(const AudioClip& clip, PlayRecord play);
    [[nodiscard]] static bool Sounds(const Voice& voice);

    std::vector<PlayRecord> plays_;
    std::map<VoiceId, Voice> voices_;
    VoiceId lastVoice_ = 0;
};

}  // namespace zen::audio
