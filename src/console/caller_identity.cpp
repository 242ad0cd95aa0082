#include "console/caller_identity.hpp"

namespace realm {

std::string displayName(std::string_view firstName, std::string_view lastName) {
  return (std::string(firstName) + " " + std::string(lastName)).substr(0, 25);
}

std::string callerIdentity(std::string_view displayName) {
  std::string identity;
  bool inWord = false;
  for (char c : displayName) {
    auto code = static_cast<unsigned char>(c);
    if (code > 64) {
      // Intended: letters are only ever lowered, never raised, so a name
      // typed in lower case keeps it ("ab cd" gives "ab cd #1").
      if (inWord && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      inWord = true;
    } else {
      inWord = false;
    }
    identity.push_back(c);
  }
  return identity + " #1";
}

}  // namespace realm
