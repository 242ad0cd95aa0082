#pragma once
#include <string>

// What `realmholds --help` prints: the synopsis of realmholds(6), line for
// line, and the "--" options; and what `realmholds --version` prints.

namespace realm {

std::string doorUsage();
std::string doorVersion();

}  // namespace realm
