/*
 * Converts between a double and the six-byte real by splitting it into sign, exponent and
 * fraction. Shifts place each byte, so the host's byte order does not matter. roundToReal48 chains
 * both directions to show what storage does to a value.
 */
#include "world/real48.hpp"

#include <array>
#include <cmath>

namespace realm {

namespace {
constexpr std::uint64_t kFractionBits = 39;
constexpr std::uint64_t kFractionOne = std::uint64_t{1} << kFractionBits;
}  // namespace

double decodeReal48(std::span<const std::uint8_t, kReal48Size> bytes) {
  int exponent = bytes[0];
  if (exponent == 0) return 0.0;
  std::uint64_t field = 0;
  for (int i = 5; i >= 1; --i) field = (field << 8) | bytes[static_cast<std::size_t>(i)];
  bool negative = (field >> kFractionBits) & 1;
  std::uint64_t fraction = field & (kFractionOne - 1);
  // Exponent 130 with fraction 2^38 gives 1.5 * 2^1 = 3.
  double magnitude = std::ldexp(1.0 + static_cast<double>(fraction) / static_cast<double>(kFractionOne),
                                exponent - 129);
  return negative ? -magnitude : magnitude;
}

void encodeReal48(double value, std::span<std::uint8_t, kReal48Size> bytes) {
  // Clearing first lets the early returns below leave a valid zero.
  for (auto& b : bytes) b = 0;
  if (value == 0.0 || std::isnan(value)) return;
  bool negative = value < 0;
  double magnitude = std::fabs(value);
  int binaryExponent = 0;
  double mantissa = std::frexp(magnitude, &binaryExponent);  // [0.5, 1)
  int exponent = binaryExponent + 128;                       // value = 2m * 2^(e-129)
  std::uint64_t fraction = 0;
  // frexp gives no usable exponent for infinity and llround cannot convert it, so 256 sends it
  // straight to saturation.
  if (std::isinf(magnitude)) {
    exponent = 256;
  } else {
    double scaled = (2.0 * mantissa - 1.0) * static_cast<double>(kFractionOne);
    fraction = static_cast<std::uint64_t>(std::llround(scaled));
    // Rounding can carry up to 2^39, which would spill into the sign bit; the value becomes 1.0 at
    // the next exponent instead.
    if (fraction >= kFractionOne) {
      fraction = 0;
      ++exponent;
    }
  }
  if (exponent <= 0) return;  // underflow stores zero
  if (exponent > 255) {       // overflow saturates
    exponent = 255;
    fraction = kFractionOne - 1;
  }
  std::uint64_t field = fraction | (negative ? kFractionOne : 0);
  bytes[0] = static_cast<std::uint8_t>(exponent);
  for (std::size_t i = 1; i <= 5; ++i) {
    bytes[i] = static_cast<std::uint8_t>(field & 0xFF);
    field >>= 8;
  }
}

double roundToReal48(double value) {
  std::array<std::uint8_t, kReal48Size> bytes{};
  encodeReal48(value, bytes);
  return decodeReal48(bytes);
}

}  // namespace realm
