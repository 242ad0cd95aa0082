#pragma once
#include <functional>
#include <string>

#include "console/console.hpp"
#include "console/shared_world.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/random.hpp"
#include "world/game_state.hpp"

namespace realm {

namespace league {
struct LeagueBoard;
}

// Everything a department works with during a visit: the world, the
// console, the one random source, the clock, and the visit's shared flags.
struct Game {
  Game(GameState& s, Console& c, Random& r, Clock& k) : state(s), console(c), random(r), clock(k) {}

  GameState& state;
  Console& console;
  Random& random;
  Clock& clock;

  // Set when the caller aborts a question or nothing can be chosen; every
  // department menu clears it after each command.
  bool commandAborted = false;
  // The commodity last chosen through the commodity question, 1..6.
  int currentCommodity = 1;
  // The hidden word at the abdication question; empty means off.
  std::string sysopWord;
  // The caller waits at a department menu, between commands: the world is
  // what Q would save (readKeyBetweenCommands sets it).
  bool betweenCommands = false;
  // Why the caller was not admitted, for the visit log.
  std::string refusal;
  // The caller's identity under the BBS's real name, where the login name
  // is the identity (empty otherwise), and how the sysop is told that it
  // rules a nation the identity does not: a game begun under the real-name
  // rule. It is never taken as the caller's nation.
  std::string realNameIdentity;
  std::function<void(const std::string& note)> tellSysop;
  // The league the world plays in; none where no league is configured.
  const league::LeagueBoard* league = nullptr;
  // Shared play: other callers play the same world now. None when the
  // visit holds the world alone.
  SharedWorld* shared = nullptr;

  NationRecord& player() { return state.player(); }
};

}  // namespace realm
