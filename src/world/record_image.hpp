#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "world/real48.hpp"

// A record held as its exact file bytes, with typed reads and writes of the
// fields at their offsets. Reading and writing back unchanged keeps every
// byte, including those after a string's length.

namespace realm {

template <std::size_t Size>
class RecordImage {
 public:
  static constexpr std::size_t kSize = Size;

  std::array<std::uint8_t, Size>& bytes() { return bytes_; }
  const std::array<std::uint8_t, Size>& bytes() const { return bytes_; }
  bool operator==(const RecordImage&) const = default;

 protected:
  double real(std::size_t offset) const {
    return decodeReal48(std::span<const std::uint8_t, kReal48Size>(bytes_.data() + offset, kReal48Size));
  }
  void setReal(std::size_t offset, double value) {
    encodeReal48(value, std::span<std::uint8_t, kReal48Size>(bytes_.data() + offset, kReal48Size));
  }
  int integer(std::size_t offset) const {
    return static_cast<std::int16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
  }
  // Stores the low 16 bits, as the 16-bit integer field would.
  void setInteger(std::size_t offset, int value) {
    auto bits = static_cast<std::uint16_t>(value);
    bytes_[offset] = static_cast<std::uint8_t>(bits & 0xFF);
    bytes_[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
  }
  char character(std::size_t offset) const { return static_cast<char>(bytes_[offset]); }
  void setCharacter(std::size_t offset, char value) { bytes_[offset] = static_cast<std::uint8_t>(value); }
  // string[maxLength] at offset: a length byte then maxLength characters. A
  // length byte above the maximum reads as the maximum.
  std::string text(std::size_t offset, std::size_t maxLength) const {
    std::size_t length = std::min<std::size_t>(bytes_[offset], maxLength);
    return std::string(reinterpret_cast<const char*>(bytes_.data() + offset + 1), length);
  }
  // A longer text keeps its first maxLength characters; the bytes after the
  // new length are left as they were.
  void setText(std::size_t offset, std::size_t maxLength, std::string_view value) {
    std::size_t length = std::min(value.size(), maxLength);
    bytes_[offset] = static_cast<std::uint8_t>(length);
    std::copy_n(value.begin(), length, bytes_.begin() + static_cast<std::ptrdiff_t>(offset + 1));
  }

 private:
  std::array<std::uint8_t, Size> bytes_{};
};

}  // namespace realm
