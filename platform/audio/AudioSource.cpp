/*
 * Turns a component's settings into calls on the installed backend. Play keeps one voice in voice_
 * and PlayOneShot collects its own in oneShots_, so a new Play cuts only the former while
 * OnDisable ends both. Each start passes through Player, which decides whether sound may begin,
 * and Logged; a voice id of 0 means nothing started. The backend is looked up on each call and not
 * stored.
 */
#include "platform/audio/AudioSource.h"

#include <sstream>

#include "platform/audio/AudioDevice.h"
#include "platform/engine/Log.h"

namespace zen::audio {

namespace {

// One line for every sound that started, whichever backend plays it: a windowed run has no other
// record of what the player heard. A clip without a file is heard by nobody.
VoiceId Logged(VoiceId voice, const AudioClip& clip, float volume) {
    if (voice == 0 || clip.isSilent()) return voice;
    std::ostringstream line;
    line << "audio: played " << clip.name << " at volume " << volume;
    engine::Debug::Log(line.str());
    return voice;
}

}  // namespace

// The voice ids are left at their defaults, since a copy holding them would stop the original's
// sounds when disabled. A new setting must be added here as well as in Fields.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

void AudioSource::Fields(engine::FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("mute", mute);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioBackend* backend = AudioDevice::current())
        for (const VoiceId oneShot : oneShots_) backend->Stop(oneShot);
    oneShots_.clear();
}

AudioBackend* AudioSource::Player() const {
    if (!isActiveAndEnabled()) {
        engine::Debug::LogError("an audio source cannot play on the inactive or disabled object '" +
                                gameObject().path() + "'");
        return nullptr;
    }
    return mute ? nullptr : AudioDevice::current();
}

void AudioSource::Play() {
    // Stopping comes before the checks, so a Play that cannot start still ends the earlier sound.
    Stop();
    AudioBackend* backend = Player();
    if (!backend || !clip) return;
    const float start = ClampVolume(volume);
    voice_ = Logged(backend->Play(*clip, start, loop), *clip, start);
}

void AudioSource::Stop() {
    if (voice_ == 0) return;
    if (AudioBackend* backend = AudioDevice::current()) backend->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    const AudioBackend* backend = AudioDevice::current();
    return voice_ != 0 && backend && backend->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    AudioBackend* backend = Player();
    if (!backend || !oneShot) return;
    // Ended one-shots are dropped at each new one, which keeps the list from growing for as long
    // as the source stays enabled.
    std::erase_if(oneShots_, [&](VoiceId v) { return !backend->IsPlaying(v); });
    const float start = ClampVolume(volume * volumeScale);
    if (const VoiceId v = Logged(backend->PlayOneShot(*oneShot, start), *oneShot, start); v != 0)
        oneShots_.push_back(v);
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    if (AudioBackend* backend = AudioDevice::current(); backend && voice_ != 0)
        backend->SetVolume(voice_, ClampVolume(volume));
}

}  // namespace zen::audio
