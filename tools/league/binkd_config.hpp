#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "league/ftn_address.hpp"

// A binkd configuration of a board's own for the league: the board's
// address and directories, and at a member's board the node line of its
// link to the hub (host and session password). A hub's configuration has
// no node line yet: each member's is added as the member joins.

namespace realm::league {

// The FTN domain the configurations name the league's network by.
inline constexpr const char* kBinkdDomain = "fidonet";

// A member's link to the hub.
struct HubLink {
  FtnAddress address;
  std::string host;  // host[:port]
  std::string password;
};

struct BinkdSettings {
  FtnAddress address;
  std::string boardName;  // binkd's sysname
  std::string sysop;      // binkd needs a sysop's name and a location
  std::string location;
  std::filesystem::path outbound;
  std::filesystem::path inbound;   // the secure inbound
  std::filesystem::path unsecure;  // binkd's inbound for unknown callers
  std::filesystem::path temp;      // binkd's partial files
  std::filesystem::path log;
  std::optional<HubLink> hub;  // at a member's board
};

// The configuration's text; every path absolute, every word already
// checked to hold no space, quote or "#".
std::string binkdConfigText(const BinkdSettings& settings);

}  // namespace realm::league
