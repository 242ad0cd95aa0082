#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "league/roster.hpp"

// The roster as the hub's sysop keeps it: written anew for a league's
// first world, and changed a world at a time. Every change is made on the
// file's own JSON, so whatever else the coordinator wrote there stays as
// it was, and the text it gives is read back by the roster's reader before
// it is given.

namespace realm::league {

// A world to put on the roster, its board's name as the file holds it
// (UTF-8).
struct NewRosterWorld {
  std::string tag;
  std::string board;
  FtnAddress address;
  PublicKey key{};
};

// The roster's text after a change, or why the change is refused.
struct RosterEdit {
  std::optional<std::string> text;
  std::string refusal;
};

// Why `board` (UTF-8) cannot be a board's name on the roster; nothing when
// it can: 1 to 25 characters of code page 437, no control characters, so
// that the roster's reader reads back exactly what was given.
std::optional<std::string> whyNotBoardName(std::string_view board);

// The roster of a league with one world, its hub.
std::string newRosterText(const std::string& league, const std::string& name, const NewRosterWorld& hub);

// `world` added to the roster `text` (read from `name`); refused when its
// tag, address or key is already listed, or its board's name cannot be
// held. A roster that does not read is LeagueFileError, as for its readers.
RosterEdit addRosterWorld(std::string_view text, const std::string& name, const NewRosterWorld& world);

// The world `tag` taken off the roster; refused when it is not listed or
// is the hub's.
RosterEdit removeRosterWorld(std::string_view text, const std::string& name, const std::string& tag);

}  // namespace realm::league
