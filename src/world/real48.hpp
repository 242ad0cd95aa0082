#pragma once
#include <cstdint>
#include <span>

// The 6-byte real of every quantity in the game files: byte 0 the exponent
// biased by 129 (0 means the value is zero), bytes 1..5 a little-endian
// 40-bit field whose top bit is the sign and whose low 39 bits are the
// fraction of 1.f.

namespace realm {

inline constexpr int kReal48Size = 6;

// Exact: 39 fraction bits fit a double.
double decodeReal48(std::span<const std::uint8_t, kReal48Size> bytes);

// Rounds to nearest (halves away from zero) into 39 fraction bits. A value
// too small for the format, and NaN, store as zero. A magnitude beyond the
// format's largest (about 1.7e38) stores as the largest of that sign, so a
// runaway figure stays huge rather than wrapping.
void encodeReal48(double value, std::span<std::uint8_t, kReal48Size> bytes);

// The value a double takes after one store and load.
double roundToReal48(double value);

}  // namespace realm
