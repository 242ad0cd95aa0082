#pragma once
#include <string>

namespace realm::league {

// The text of --help and of --version.
std::string leagueUsage();
std::string leagueVersion();

}  // namespace realm::league
