#pragma once
#include <string>
#include <string_view>
#include <vector>

// Shared play as the game's menus and commands see it: several callers in
// one world, each command run under the game's lock on the world as the
// last commit left it (play/shared_play.hpp). Without shared play a Game
// has none and every visit holds the world whole.

namespace realm {

struct Game;

class SharedWorld {
 public:
  virtual ~SharedWorld() = default;
  // A key at a department menu begins a command: the lock is taken and the
  // world is the last commit's.
  virtual void beginCommand(Game& game) = 0;
  // Back at a department menu: the command's changes committed, the lock
  // given up.
  virtual void endCommand(Game& game) = 0;
  // The lock is held (inside a command, or during admission).
  virtual bool inCommand() const = 0;
  // Admission's first step: the lock, waited for as a command waits. False
  // when shared play turned out to be off by then: the visit keeps the
  // lock and holds the world alone.
  virtual bool beginAdmission(Game& game) = 0;
  // Admission decided the caller's nation, ruled as `ruler`: the visit is
  // among those playing now. False, with the refusal printed, when another
  // visit plays that nation now.
  virtual bool enterVisit(Game& game, std::string_view ruler) = 0;
  // The visit plays `nation` from now on (the sysop's hidden command):
  // false, with a line, when another visit plays it now.
  virtual bool switchNation(Game& game, int nation) = 0;
  // The other rulers playing now, "NATION (node N)" each, in node order.
  virtual std::vector<std::string> othersPlaying(Game& game) = 0;
};

}  // namespace realm
