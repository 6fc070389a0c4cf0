/*
 * Builds small WAV files as byte strings and overwrites single fields in them, so that a test can
 * have a sound file or one with a chosen header value. Numbers are stored low byte first, whatever
 * the machine's own order.
 */
#include "tests/audio/WavFile.h"

#include <cmath>
#include <numbers>

namespace zen::test {

namespace {

void PutLe(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

std::string ToneWav(double frequency, double seconds, int sampleRate) {
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * sampleRate));
    const std::uint32_t dataBytes = frames * 2;
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    PutLe(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2);  // PCM
    PutLe(bytes, 1, 2);  // mono
    PutLe(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    PutLe(bytes, static_cast<std::uint32_t>(sampleRate) * 2, 4);
    PutLe(bytes, 2, 2);
    PutLe(bytes, 16, 2);
    bytes += "data";
    PutLe(bytes, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double sample = 0.5 * std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate);
        // Through int16_t to uint16_t, so that -1 is stored as 0xFFFF.
        PutLe(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample * 32767))), 2);
    }
    return bytes;
}

std::string WithField(std::string wav, std::size_t offset, std::uint32_t value, int size) {
    // at() throws if the field runs past the end.
    for (int i = 0; i < size; ++i) wav.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFFu);
    return wav;
}

}  // namespace zen::test
