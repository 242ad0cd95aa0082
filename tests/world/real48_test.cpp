#include "world/real48.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace realm {
namespace {

using Bytes = std::array<std::uint8_t, kReal48Size>;

Bytes encoded(double value) {
  Bytes bytes{};
  encodeReal48(value, bytes);
  return bytes;
}

double decoded(Bytes bytes) { return decodeReal48(bytes); }

struct Example {
  double value;
  Bytes bytes;
};

// The stored forms the game files hold.
constexpr Example kExamples[] = {
    {1.0, {0x81, 0, 0, 0, 0, 0x00}},
    {50.0, {0x86, 0, 0, 0, 0, 0x48}},
    {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
    {0.5, {0x80, 0, 0, 0, 0, 0x00}},
    {-20000000.0, {0x99, 0, 0, 0x80, 0x96, 0x98}},
    {0.0, {0, 0, 0, 0, 0, 0}},
    {100.0, {0x87, 0, 0, 0, 0, 0x48}},
};

// Values the format cannot hold exactly store their nearest 39-bit fraction.
constexpr Example kRounded[] = {
    {0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},        // ...CCCC.CC rounds up to ...CD
    {1.0 / 3.0, {0x7F, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A}},  // ...AAAA.AA rounds up to ...AB
    {-2.0 / 3.0, {0x80, 0xAB, 0xAA, 0xAA, 0xAA, 0xAA}}, // the same fraction, negative
    {0.2, {0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
};

TEST(Real48, StoresTheNearestThirtyNineBitFractionOfValuesItCannotHold) {
  for (const Example& example : kRounded) EXPECT_EQ(encoded(example.value), example.bytes) << example.value;
}

TEST(Real48, EncodesAndDecodesTheExamples) {
  for (const Example& example : kExamples) {
    EXPECT_EQ(encoded(example.value), example.bytes) << example.value;
    EXPECT_EQ(decoded(example.bytes), example.value) << example.value;
  }
}

TEST(Real48, ZeroExponentReadsAsZeroWhateverTheOtherBytes) {
  EXPECT_EQ(decoded({0, 0x12, 0x34, 0x56, 0x78, 0xFF}), 0.0);
}

TEST(Real48, WholeNumbersAndMoneyRoundTripExactly) {
  for (double value : {3.0, 1234567.0, -987654321.0, 100000000000.0, 0.1 * 3, 25000.0 * 37})
    EXPECT_EQ(decoded(encoded(value)), roundToReal48(value)) << value;
  for (double value : {3.0, 1234567.0, -987654321.0, 100000000000.0})
    EXPECT_EQ(decoded(encoded(value)), value) << value;
}

TEST(Real48, RoundsToNearestThirtyNineBitFraction) {
  double step = std::ldexp(1.0, -39);  // one unit of the last place at 1.0
  EXPECT_EQ(roundToReal48(1.0 + 0.4 * step), 1.0);
  EXPECT_EQ(roundToReal48(1.0 + 0.6 * step), 1.0 + step);
  EXPECT_EQ(roundToReal48(1.0 + 0.5 * step), 1.0 + step);  // halves away from zero
  EXPECT_EQ(roundToReal48(-(1.0 + 0.5 * step)), -(1.0 + step));
  // Rounding up out of the fraction carries into the exponent.
  EXPECT_EQ(roundToReal48(2.0 - 0.4 * step), 2.0);
}

TEST(Real48, UnderflowStoresZero) {
  EXPECT_EQ(encoded(1e-40), Bytes{});
  EXPECT_EQ(encoded(-1e-45), Bytes{});
  EXPECT_GT(roundToReal48(3e-39), 0.0);  // the smallest magnitudes still fit
}

TEST(Real48, OverflowSaturatesAtTheLargestMagnitudeAndNaNStoresZero) {
  Bytes largest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(encoded(1e39), largest);
  EXPECT_EQ(encoded(std::numeric_limits<double>::infinity()), largest);
  Bytes mostNegative = largest;
  mostNegative[5] = 0xFF;
  EXPECT_EQ(encoded(-1e300), mostNegative);
  EXPECT_NEAR(decoded(largest), 1.7014118346e38, 1e28);
  EXPECT_EQ(encoded(std::nan("")), Bytes{});
}

}  // namespace
}  // namespace realm
