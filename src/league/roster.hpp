#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/ftn_address.hpp"

// The league's roster, published by its coordinator and installed by every
// member's sysop: the league's tag and name, which world's board is the
// hub, and each member world's tag, board name, FTN address and public key.
//
//   {
//     "league": "ATLAS",
//     "name": "The Atlas League",
//     "hub": "ONE",
//     "worlds": [
//       {"tag": "ONE", "board": "First Light BBS", "address": "21:1/100",
//        "key": "<64 hex digits: the world's Ed25519 public key>"}
//     ]
//   }

namespace realm::league {

using PublicKey = std::array<std::uint8_t, 32>;

// A league of five hundred boards.
inline constexpr std::size_t kMaxWorlds = 500;
inline constexpr std::size_t kTagWidth = 8;
inline constexpr std::size_t kBoardWidth = 25;

struct RosterWorld {
  std::string tag;    // 1..8 of A-Z and 0-9
  std::string board;  // the board's name, code page 437, at most 25 characters
  FtnAddress address;
  PublicKey key{};
};

struct Roster {
  std::string league;
  std::string name;
  std::string hub;  // the tag of the hub's world
  std::vector<RosterWorld> worlds;

  const RosterWorld* world(std::string_view tag) const;
  const RosterWorld& hubWorld() const { return *world(hub); }
};

// True for a tag of the league or of a world: 1..8 of A-Z and 0-9.
bool isLeagueTag(std::string_view tag);
// 64 hex digits as the 32 bytes of a key; nothing otherwise.
std::optional<PublicKey> parseKeyHex(std::string_view hex);
std::string keyHex(const PublicKey& key);

// The roster in `text` (read from `name`); LeagueFileError naming the
// file, line and field of the first fault.
Roster parseRoster(std::string_view text, const std::string& name);
// The roster file at `path`.
Roster loadRoster(const std::filesystem::path& path);

}  // namespace realm::league
