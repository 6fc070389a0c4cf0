#pragma once
// Makes the audio module known to content: the AudioSource component and the AudioClip asset.
namespace zen::audio {

/// Content names the component "AudioSource".
void RegisterAudioComponents();
/// Content names clips by resource path ("audio/coin" is assets/audio/coin.wav or .ogg).
void RegisterAudioAssets();

}  // namespace zen::audio
