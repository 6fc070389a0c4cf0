#pragma once
// The backend every audio source plays through, installed by the application or the test.
namespace zen::audio {

class AudioBackend;

class AudioDevice {
public:
    /// The installed backend; null when there is none, and sources then stay silent.
    [[nodiscard]] static AudioBackend* current();
    /// Installs `backend`, which the caller keeps alive while installed; null uninstalls.
    static void Set(AudioBackend* backend);
};

}  // namespace zen::audio
