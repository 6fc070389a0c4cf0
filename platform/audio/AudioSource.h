#pragma once
// A behaviour that plays clips on its object through the installed audio backend.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"

namespace zen::audio {

/// Plays only while active and enabled: disabling or destroying it stops everything it started.
/// A muted source starts nothing.
class AudioSource final : public engine::Behaviour {
public:
    AudioSource() = default;
    /// Copies the settings; the voices stay with the original.
    AudioSource(const AudioSource& other);

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts `clip` from the beginning in place of what Play started before.
    void Play();
    /// Ends what Play started.
    void Stop();
    /// What Play started is still sounding.
    [[nodiscard]] bool isPlaying() const;
    /// Plays `oneShot` once at volume × `volumeScale`, on top of whatever plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// Sets `volume` and applies it to what Play started; one-shots keep the volume they started at.
    void SetVolume(float newVolume);

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

private:
    /// The installed backend when this source may start a sound now; logs why not when it is inactive.
    [[nodiscard]] AudioBackend* Player() const;

    VoiceId voice_ = 0;
    std::vector<VoiceId> oneShots_;
};

}  // namespace zen::audio
