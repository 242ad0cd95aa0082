#pragma once
#include <string>

// What `realmholds-admin --help` prints (the synopsis of realmholds-admin(6),
// line for line, and the commands), the usage line of a command line it
// cannot use, and what --version prints.

namespace realm::admin {

std::string adminHelp();
std::string adminUsage();
std::string adminVersion();

}  // namespace realm::admin
