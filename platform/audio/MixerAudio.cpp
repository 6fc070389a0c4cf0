#include "platform/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <alsa/error.h>
#endif

#include <cmath>
#include <string>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"
#include "platform/engine/StartUpLog.h"

namespace zen::audio {

namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for taps to feel immediate

bool mixerOpen = false;

#ifdef __EMSCRIPTEN__
// A browser plays through its Web Audio, which writes nothing of its own.
void QuietSoundSystem() {}
#else
// ALSA writes its own lines to stderr when there is no sound card; the one line of ours says it already.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
void QuietSoundSystem() { snd_lib_error_set_handler(QuietAlsa); }
#endif

bool OpenDevice() {
    QuietSoundSystem();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

int MixVolume(float volume) { return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)); }

}  // namespace

struct MixerAudio::Chunk {
    explicit Chunk(Mix_Chunk* decoded) : chunk(decoded) {}
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    ~Chunk() { Mix_FreeChunk(chunk); }
    Mix_Chunk* chunk;
};

struct MixerAudio::Stream {
    Stream(std::filesystem::path from, std::string read) : file(std::move(from)), bytes(std::move(read)) {}
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() {
        if (music) Mix_FreeMusic(music);
    }
    std::filesystem::path file;
    std::string bytes;  // what the music reads from while it plays
    Mix_Music* music = nullptr;
};

MixerAudio::MixerAudio() {
    const engine::StartUpLog::Part timed("sound device");
    if (mixerOpen) {
        engine::Debug::LogError("audio: a mixer is open already; this one plays nothing");
        return;
    }
    if (!OpenDevice()) {
        const std::string reason = SDL_GetError();
        // The override outranks SDL_AUDIODRIVER, for this one attempt only.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = OpenDevice();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            engine::Debug::LogError("audio: no sound device (" + reason + ") and no dummy driver (" + SDL_GetError() +
                                    "); nothing plays");
            return;
        }
        engine::Debug::Log("audio: no sound device (" + reason + "); sound goes to the dummy driver");
    }
    open_ = true;
    mixerOpen = true;
    // Decoders for OGG load on demand; a missing one shows as a clip that fails to decode.
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kVoices);
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &outputChannels_);
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    stream_.reset();
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

MixerAudio::Chunk* MixerAudio::Decoded(const AudioClip& clip) {
    if (clip.isSilent()) return nullptr;
    const auto [it, added] = chunks_.try_emplace(clip.file());
    if (added) {
        const engine::StartUpLog::Part timed("sound decoding");
        // Read here rather than by SDL, which would wait for ever on a FIFO put in the file's place.
        const engine::FileBytes read = engine::ReadRegularFile(clip.file());
        SDL_RWops* file = read.state == engine::FileBytes::State::read
                              ? SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()))
                              : nullptr;
        if (Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr) {
            it->second = std::make_unique<Chunk>(chunk);
        } else {
            engine::Debug::LogError("audio clip '" + clip.name + "': cannot decode it (" + Mix_GetError() +
                                    "); it plays silence");
        }
    }
    return it->second.get();
}

VoiceId MixerAudio::PlayStream(const AudioClip& clip, float volume) {
    if (!stream_ || stream_->file != clip.file()) {
        stream_.reset();
        engine::FileBytes read = engine::ReadRegularFile(clip.file());
        if (read.state != engine::FileBytes::State::read) return 0;
        stream_ = std::make_unique<Stream>(clip.file(), std::move(read.bytes));
        SDL_RWops* file = SDL_RWFromConstMem(stream_->bytes.data(), static_cast<int>(stream_->bytes.size()));
        stream_->music = file ? Mix_LoadMUS_RW(file, 1) : nullptr;
    }
    if (!stream_->music) return 0;
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(stream_->music, -1) != 0) return 0;
    streamVoice_ = ++lastVoice_;
    return streamVoice_;
}

VoiceId MixerAudio::Play(const AudioClip& clip, float volume, bool loop) {
    if (!open_) return 0;
    // What cannot be streamed is decoded as any other clip, and says why if that fails too.
    if (loop && !clip.isSilent() && clip.length() >= kStreamedSeconds && !Mix_PlayingMusic())
        if (const VoiceId streamed = PlayStream(clip, volume)) return streamed;
    Chunk* decoded = Decoded(clip);
    if (!decoded) return 0;
    // The channel is picked here rather than by SDL_mixer, so that its volume is set before it starts.
    for (int channel = 0; channel < kVoices; ++channel) {
        if (Mix_Playing(channel)) continue;
        Mix_Volume(channel, MixVolume(volume));
        if (Mix_PlayChannel(channel, decoded->chunk, loop ? -1 : 0) < 0) return 0;
        channelVoices_[channel] = ++lastVoice_;
        return lastVoice_;
    }
    return 0;
}

VoiceId MixerAudio::PlayOneShot(const AudioClip& clip, float volume) { return Play(clip, volume, false); }

int MixerAudio::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (int channel = 0; channel < kVoices; ++channel)
        if (channelVoices_[channel] == voice) return channel;
    return -1;
}

void MixerAudio::Stop(VoiceId voice) {
    if (voice != 0 && voice == streamVoice_) {
        Mix_HaltMusic();
        streamVoice_ = 0;
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoices_[channel] = 0;
}

bool MixerAudio::IsPlaying(VoiceId voice) const {
    if (voice != 0 && voice == streamVoice_) return Mix_PlayingMusic() != 0;
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudio::SetVolume(VoiceId voice, float volume) {
    if (voice != 0 && voice == streamVoice_) {
        Mix_VolumeMusic(MixVolume(volume));
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

}  // namespace zen::audio
