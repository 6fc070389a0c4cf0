#pragma once
// What every fuzz target shares: the input as bytes, and the checks beyond "no crash". A broken
// promise of a loader aborts the run, so libFuzzer keeps the input that shows it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace zen::fuzz {

[[nodiscard]] inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Replaces `file` with a new one holding `bytes`. Not truncated and rewritten: ext4 flushes such a
/// file to disk when it is closed, which made every input wait for the disk.
inline void WriteNew(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void Expect(bool holds, std::string_view promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(promise.size()), promise.data());
    std::abort();
}

/// A loader's error is one message that starts with the file it names.
inline void ExpectNamed(std::string_view message, std::string_view source) {
    Expect(message.starts_with(source), "the error names its file");
}

}  // namespace zen::fuzz
