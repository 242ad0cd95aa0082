#pragma once
#include <string>
#include <string_view>

namespace realm {

// The caller identity: the display name with every letter after the first
// of a word lowered (a character of code 64 or below ends a word), then " #1".
std::string callerIdentity(std::string_view displayName);

}  // namespace realm
