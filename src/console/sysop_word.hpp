#pragma once
#include <string>

namespace realm {

// The hidden word at the abdication question, from its setting (the value
// of REALMHOLDS_SYSOP_WORD, or null when unset): exactly six capital letters
// A-Z, or else empty, which turns the hidden command off.
std::string sysopWordFrom(const char* value);

}  // namespace realm
