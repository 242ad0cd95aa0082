#include "console/sysop_word.hpp"

#include <string_view>

namespace realm {

// Mended: the hidden command lets whoever types its word play any nation, so
// the word is a setting of the sysop's and never built into the program;
// without a valid setting the command is off.
std::string sysopWordFrom(const char* value) {
  if (value == nullptr) return {};
  std::string_view word(value);
  if (word.size() != 6) return {};
  for (char c : word)
    if (c < 'A' || c > 'Z') return {};
  return std::string(word);
}

}  // namespace realm
