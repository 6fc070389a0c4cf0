#pragma once
// Small WAV files made in memory, for fixtures of the audio suite.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zen::test {

/// The bytes of a 16-bit mono PCM WAV file holding a sine tone at half of full scale.
[[nodiscard]] std::string ToneWav(double frequency, double seconds, int sampleRate);
/// `wav` with the little-endian field of `size` bytes at `offset` set to `value` (28: bytes per second,
/// 40: bytes of samples, 20: the 2-byte encoding tag).
[[nodiscard]] std::string WithField(std::string wav, std::size_t offset, std::uint32_t value, int size = 4);

}  // namespace zen::test
