#pragma once
#include <string>
#include <string_view>

namespace realm {

// The caller identity: the display name with every letter after the first
// of a word lowered (a character of code 64 or below ends a word), then " #1".
std::string callerIdentity(std::string_view displayName);

// The display name of a caller of these names: both, a blank between, cut to
// 25 characters.
std::string displayName(std::string_view firstName, std::string_view lastName);

}  // namespace realm
