#pragma once
// A sound asset: the resource "audio/<name>" is the file assets/audio/<name>.wav (or .ogg) of the content folder.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Asset.h"

namespace zen::audio {

class AudioClip final : public engine::Asset {
public:
    /// A silent clip; give it a `name` and the silent backend still records it.
    AudioClip() = default;

    /// The clip of resource path `name`, which the resource store has checked. Only the file's header is read;
    /// the mixer decodes the sound when it first plays it. A missing or unreadable file logs one line naming
    /// it and gives a silent clip.
    [[nodiscard]] static std::shared_ptr<AudioClip> Load(const std::filesystem::path& contentRoot,
                                                         const std::string& name);

    /// The WAV or OGG file; empty for a silent clip.
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] bool isSilent() const { return file_.empty(); }
    /// Seconds; 0 when not known (a silent clip, or an OGG file, whose header does not say).
    [[nodiscard]] float length() const { return length_; }

private:
    std::filesystem::path file_;
    float length_ = 0.0f;
};

}  // namespace zen::audio
