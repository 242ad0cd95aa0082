/*
 * Checks crc32 against known values, and that a sum carried on from an earlier one equals the sum
 * over the whole text.
 */
#include "platform/files/checksum.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace realm {
namespace {

std::uint32_t crcOf(std::string_view text) {
  return crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(Checksum, IsTheCrc32OfZipAndPng) {
  EXPECT_EQ(crcOf(""), 0u);
  EXPECT_EQ(crcOf("123456789"), 0xCBF43926u);  // the polynomial's check value
  EXPECT_EQ(crcOf("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(Checksum, ContinuesFromTheCrcOfTheBytesBefore) {
  const std::string_view text = "123456789";
  // "1234" gives the starting value; the five bytes "56789" must then bring it to the sum of all
  // nine.
  const std::uint32_t first = crcOf(text.substr(0, 4));
  const auto* rest = reinterpret_cast<const std::uint8_t*>(text.data()) + 4;
  EXPECT_EQ(crc32({rest, 5}, first), 0xCBF43926u);
}

}  // namespace
}  // namespace realm
