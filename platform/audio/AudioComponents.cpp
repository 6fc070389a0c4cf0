/*
 * Puts AudioSource into the engine's component registry and hands AudioClip::Load to the asset
 * loaders as the way clips are made.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Resources.h"

namespace zen::audio {

void RegisterAudioComponents() { engine::ComponentTypes::Register<AudioSource>("AudioSource"); }

void RegisterAudioAssets() { engine::AssetLoaders::Register<AudioClip>(AudioClip::Load); }

}  // namespace zen::audio
