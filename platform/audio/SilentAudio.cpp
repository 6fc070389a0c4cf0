/*
 * Imitates playback by recording each start and working out when it would end. Play and
 * PlayOneShot both go through Start, which appends to plays_ and stores a voice with its end time;
 * queries compare that time with the clock, so no update call is needed. Stop and SetVolume touch
 * only voices_, leaving the record as it was.
 */
#include "platform/audio/SilentAudio.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

namespace zen::audio {

namespace {

// Without an engine the clock stays at 0, so a 2 s clip started then sounds until stopped.
double Now() { return engine::Engine::exists() ? engine::Engine::current().time().unscaledTime : 0.0; }

}  // namespace

VoiceId SilentAudio::Play(const AudioClip& clip, float volume, bool loop) {
    return Start(clip, {clip.name, ClampVolume(volume), loop, false});
}

VoiceId SilentAudio::PlayOneShot(const AudioClip& clip, float volume) {
    return Start(clip, {clip.name, ClampVolume(volume), false, true});
}

VoiceId SilentAudio::Start(const AudioClip& clip, PlayRecord play) {
    plays_.push_back(play);
    // Ended voices are forgotten here, so that a long run does not keep them all.
    std::erase_if(voices_, [&](const auto& entry) { return !Sounds(entry.second); });
    const VoiceId voice = ++lastVoice_;
    voices_.emplace(voice, Voice{std::move(play), Now() + clip.length()});
    return voice;
}

// The comparison is strict, so a clip of length 0 has ended as soon as it starts.
bool SilentAudio::Sounds(const Voice& voice) { return voice.play.loop || Now() < voice.endsAt; }

void SilentAudio::Stop(VoiceId voice) { voices_.erase(voice); }

bool SilentAudio::IsPlaying(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it != voices_.end() && Sounds(it->second);
}

void SilentAudio::SetVolume(VoiceId voice, float volume) {
    if (const auto it = voices_.find(voice); it != voices_.end()) it->second.play.volume = ClampVolume(volume);
}

std::vector<PlayRecord> SilentAudio::Playing() const {
    std::vector<PlayRecord> playing;
    for (const auto& [voice, state] : voices_)
        if (Sounds(state)) playing.push_back(state.play);
    return playing;
}

}  // namespace zen::audio
