#include "admin/terminal_text.hpp"

#include "door/line/utf8_decoder.hpp"
#include "platform/pc/cp437.hpp"

namespace realm::admin {

std::string shown(std::string_view cp437) { return cp437ToUtf8(cp437); }

std::string padded(std::string_view cp437, std::size_t width) {
  std::string text = shown(cp437);
  if (cp437.size() < width) text.append(width - cp437.size(), ' ');
  return text;
}

std::string typedName(std::string_view utf8) {
  // As a door run with --utf8=input reads what its caller types.
  Utf8Decoder decoder(Utf8Fallback::cp437);
  std::string name;
  for (char byte : utf8) decoder.feed(byte, name);
  // A character cut short at the end is given back as its bytes: a byte
  // after it ends it, and is taken off again.
  if (decoder.pending()) {
    decoder.feed('\0', name);
    name.pop_back();
  }
  return name;
}

}  // namespace realm::admin
