/*
 * One flag carries the state from byte to byte and call to call; a drop clears it, so CR LF LF
 * gives CR LF.
 */
#include "platform/line/carriage_return_folder.hpp"

namespace realm {

bool CarriageReturnFolder::keep(char c) {
  if (afterCarriageReturn_ && (c == '\n' || c == '\0')) {
    afterCarriageReturn_ = false;
    return false;
  }
  afterCarriageReturn_ = c == '\r';
  return true;
}

std::string CarriageReturnFolder::fold(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    if (keep(c)) out += c;
  }
  return out;
}

}  // namespace realm
