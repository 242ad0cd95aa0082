// One monthly turn on a full world made by the new-game generator.
#include "measure.hpp"
#include "console/console.hpp"
#include "newgame/new_game.hpp"
#include "turn/daily_maintenance.hpp"
#include "world/world_files.hpp"

namespace {

// A clock whose calendar moves on one day at every look, so every call of
// the maintenance is the first of a new day.
class NewDayClock : public realm::Clock {
 public:
  realm::CalendarDate today() override {
    ++day_;
    return {2026, 1 + (day_ / 28) % 12, 1 + day_ % 28};
  }
  realm::TimeOfDay now() override { return system_.now(); }
  void delay(int milliseconds) override { system_.delay(milliseconds); }
  long long monotonicMs() override { return system_.monotonicMs(); }

 private:
  realm::SystemClock system_;
  int day_ = 0;
};

}  // namespace

int main() {
  using namespace realm;
  GameState state = bench::loadedNewGame();
  state.playerNation = 1;
  bench::SilentTerminal terminal;
  Console console(terminal);
  SeededRandom random(1);
  NewDayClock clock;
  Game game(state, console, random, clock);
  // The turn ends with its commit of the game directory, whose flushes to
  // disk take what the disk takes; less a save's commit of the world files,
  // what is left is the turn's own work (and the copy of its news).
  double turn = bench::meanMilliseconds(24, [&] { runDailyMaintenance(game); });
  double commit = bench::meanMilliseconds(24, [&] { saveWorld(state); });
  bench::report("monthly turn, full world, less a save's commit", turn - commit, "ms", "< 1 ms");
  bench::report("a save's commit of the world files", commit, "ms", "< 50 ms");
  std::filesystem::remove_all(state.directory);
}
