/*
 * Finds a clip's file under the content folder's assets and works out how long it sounds. Load
 * tries the file kinds in table order, and the first file that exists decides the outcome: the
 * kind's length function checks the header through a stream over bytes already in memory. Failures
 * come back as a clip without a path, so callers test isSilent() rather than null.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

namespace zen::audio {

namespace {

// WAVE numbers are stored low byte first, so the loop runs from the last byte down: 44 AC 00 00
// gives 0xAC44, which is 44100. Without the cast, bytes from 0x80 up could sign-extend and spoil
// the higher bits.
std::uint32_t ReadLe32(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

/// Seconds of sound in a RIFF WAVE file; nothing when its header is not one.
std::optional<float> WavLength(std::istream& in, std::uintmax_t fileSize) {
    std::array<char, 12> riff{};
    if (!in.read(riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint32_t bytesPerSecond = 0;
    while (true) {
        std::array<char, 8> chunk{};
        // A file without a data chunk ends the loop here, because a read at or past the end fails.
        if (!in.read(chunk.data(), chunk.size())) return std::nullopt;
        const std::uint32_t size = ReadLe32(chunk.data() + 4);
        // The next chunk is sought from this point, not from the current position, so the 16 bytes
        // read out of a format chunk are not counted twice.
        const std::streamoff start = in.tellg();
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
            std::array<char, 16> format{};
            if (size < format.size() || !in.read(format.data(), format.size())) return std::nullopt;
            // The byte rate sits at offset 8. For 44100 Hz 16-bit stereo it is 176400, so 352800
            // bytes of data last 2 s.
            bytesPerSecond = ReadLe32(format.data() + 8);
            if (bytesPerSecond == 0) return std::nullopt;
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            if (bytesPerSecond == 0) return std::nullopt;
            // Writers that stream may leave the size unset; the file's end bounds it.
            const std::uintmax_t bytes = std::min<std::uintmax_t>(size, fileSize - static_cast<std::uintmax_t>(start));
            return static_cast<float>(static_cast<double>(bytes) / bytesPerSecond);
        }
        // Chunks are padded to an even size.
        in.seekg(start + static_cast<std::streamoff>(size) + static_cast<std::streamoff>(size & 1u));
    }
}

/// An Ogg stream says nothing of its length up front: 0 stands for not known.
std::optional<float> OggLength(std::istream& in, std::uintmax_t) {
    std::array<char, 4> magic{};
    if (!in.read(magic.data(), magic.size()) || std::memcmp(magic.data(), "OggS", 4) != 0) return std::nullopt;
    return 0.0f;
}

struct FileKind {
    const char* extension;
    const char* description;
    std::optional<float> (*length)(std::istream& in, std::uintmax_t fileSize);
};

// Order matters: a name that has both files loads the .wav.
constexpr std::array<FileKind, 2> kFileKinds{{{".wav", "a WAV file", WavLength}, {".ogg", "an Ogg file", OggLength}}};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& contentRoot, const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    const std::string subject = "audio clip '" + name + "': ";
    for (const FileKind& kind : kFileKinds) {
        std::filesystem::path file = contentRoot / "assets" / (name + kind.extension);
        const engine::FileBytes read = engine::ReadRegularFile(file);
        // Only a missing file lets the search go on; a refused or wrongly formatted .wav is
        // reported and not hidden by an .ogg beside it.
        if (read.state == engine::FileBytes::State::missing) continue;
        const std::string source = "content/assets/" + name + kind.extension;
        if (read.state == engine::FileBytes::State::refused) {
            engine::Debug::LogError(subject + "cannot read " + source + " (" + read.problem + "); it plays silence");
            return clip;
        }
        std::istringstream in(read.bytes);
        const std::optional<float> length = kind.length(in, read.bytes.size());
        // This tests whether there is a value, not the number, so the 0 of an Ogg file is
        // accepted.
        if (!length) {
            engine::Debug::LogError(subject + source + " is not " + kind.description + "; it plays silence");
            return clip;
        }
        clip->file_ = std::move(file);
        clip->length_ = *length;
        return clip;
    }
    engine::Debug::LogError(subject + "no file content/assets/" + name + ".wav or .ogg; it plays silence");
    return clip;
}

}  // namespace zen::audio
