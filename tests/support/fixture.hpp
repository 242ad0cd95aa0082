#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/game.hpp"
#include "support/fakes.hpp"
#include "support/script_terminal.hpp"
#include "world/game_state.hpp"

namespace realm::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A small, regular world: nation n is "Nation<letter>" (NationA..NationT)
// ruled by "&&&", region r is "Region<r>" owned by nation (r-1)/4+1, every
// posture Neutral ('S' for itself), modest figures everywhere. Tests change
// what they need.
void makeFixtureWorld(GameState& state);

// Writes the three world files and empty MESSAGES.RLM and TRASHCAN.RLM, and
// a THISYEAR.RLM with the year heading and the current month's heading.
void writeGameFiles(GameState& state);

// Reads back a news file's lines, or the recipients/texts of the message store.
std::vector<std::string> newsLines(const GameState& state, const char* file = "THISYEAR.RLM");

// A whole visit's worth of collaborators around a fixture world in a
// temporary directory.
struct TestGame {
  TempDir dir;
  GameState state;
  ScriptTerminal terminal;
  Console console{terminal};
  ScriptedRandom random;
  FakeClock clock;
  Game game{state, console, random, clock};

  // Builds the fixture world, writes its files, and admits nation `player`.
  explicit TestGame(int player = 1);
};

// Appends a waiting message record to MESSAGES.RLM as it stands, whatever
// its sender and recipient (a damaged store, say).
void appendRawMessage(const GameState& state, std::string_view text, int sender, int recipient);

// Commits the side-store writes `state` holds, and nothing of its world:
// for a test that writes news or messages into a game it has not loaded.
void commitHeldWrites(GameState& state);

}  // namespace realm::testing
