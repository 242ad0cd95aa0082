// A whole visit driven by any keys: every department, every question and
// every picker of the game on a full new world. The visit either ends in
// order, stops with the run-time report, or runs out of keys; it never
// crashes and never indexes out of its tables.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "console/console.hpp"
#include "fuzz_terminal.hpp"
#include "newgame/new_game.hpp"
#include "platform/files/runtime_error.hpp"
#include "play/visit.hpp"

using namespace realm;

namespace {

const std::filesystem::path& scratchDirectory() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "realm-visit-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::filesystem::path& dir = scratchDirectory();
  // The first byte says whether today is a new day for the game, so the
  // monthly turn runs in half of the visits.
  bool newDay = data[0] & 1;
  static const GameState newWorld = [] {
    GameState built;
    buildNewWorld(built, 5);
    return built;
  }();
  GameState files = newWorld;
  files.directory = dir;
  if (!newDay) files.world.setMaintenanceDate("26/12/22");  // the still clock's today
  writeNewGameFiles(files);
  fuzz::FuzzTerminal terminal(data + 1, size - 1);
  Console console(terminal);
  GameState state;
  state.directory = dir;
  fuzz::CyclingRandom random;
  fuzz::StillClock clock;
  Game game(state, console, random, clock);
  try {
    runVisit(game);
  } catch (const ProgramExit&) {
  } catch (const fuzz::InputEnd&) {
  } catch (const RuntimeError& error) {
    if (error.code() <= 0) std::abort();
  }
  return 0;
}
