/*
 * Holds the process's one backend pointer without owning it; replacing it deletes nothing.
 */
#include "platform/audio/AudioDevice.h"

namespace zen::audio {

namespace {
AudioBackend* installed = nullptr;
}  // namespace

AudioBackend* AudioDevice::current() { return installed; }

void AudioDevice::Set(AudioBackend* backend) { installed = backend; }

}  // namespace zen::audio
