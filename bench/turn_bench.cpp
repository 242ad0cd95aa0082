// The monthly turn's own work (CPU time: the waits for the disk are the
// commit's flushes, measured by commit_bench) on a new game whose stores are
// empty, and on one whose paper holds 1,000,000 lines and whose message
// store holds 1,000,000 waiting messages; and the turn into a new year,
// whose paper rolls over, on the grown one.
#include <unistd.h>

#include <cstdio>

#include "console/console.hpp"
#include "measure.hpp"
#include "play/admission.hpp"
#include "turn/daily_maintenance.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace {

using namespace realm;

// A clock whose calendar moves on one day at every look, so every call of
// the maintenance is the first of a new day.
class NewDayClock : public Clock {
 public:
  CalendarDate today() override {
    ++day_;
    return {2026, 1 + (day_ / 28) % 12, 1 + day_ % 28};
  }
  TimeOfDay now() override { return system_.now(); }
  void delay(int milliseconds) override { system_.delay(milliseconds); }
  long long monotonicMs() override { return system_.monotonicMs(); }

 private:
  SystemClock system_;
  int day_ = 0;
};

constexpr long kGrown = 1'000'000;
constexpr int kTurns = 24;

void growStores(const GameState& state) {
  bench::appendRecords<NewsLine>(state.file(kThisYearFile), kGrown, [](long i) {
    NewsLine line;
    line.setLine("An old story of the year, number " + std::to_string(i));
    return line;
  });
  bench::appendRecords<MessageRecord>(state.file(kMessagesFile), kGrown, [](long i) {
    MessageRecord message;
    message.setText("A message that waits for a ruler who never calls again.");
    message.setSender(3);
    message.setRecipient(static_cast<int>(2 + i % 19));
    return message;
  });
}

// Region 5 revolts in the coming turn: news and two messages.
void readyARevolt(GameState& state) {
  RegionRecord& region = state.region(5);
  state.nation(region.owner()).setForce(kTroops, 0);
  region.setMen(0);
  region.setWomenAndKids(0);
  region.setRebelForce(kTroops, 100);
  recomputeWorldPopulation(state);
}

struct TurnTimes {
  double month = 0;    // median CPU ms of a turn within the year
  double newYear = 0;  // median CPU ms of a turn into a new year
};

TurnTimes timeTurns(bool grown) {
  GameState state = bench::loadedNewGame();
  if (grown) growStores(state);
  // The grown stores on disk before the first turn, whose flushes would
  // otherwise write them out.
  ::sync();
  state.playerNation = 1;
  bench::SilentTerminal terminal;
  Console console(terminal);
  SeededRandom random(1);
  NewDayClock clock;
  Game game(state, console, random, clock);
  // As a visit does before its turn.
  deliverMessages(game, 1);
  auto turn = [&](int month) {
    state.world.setMonth(month);
    readyARevolt(state);
    const double start = bench::cpuMilliseconds();
    runDailyMaintenance(game);
    return bench::cpuMilliseconds() - start;
  };
  std::vector<double> months, newYears;
  for (int i = 0; i < kTurns; ++i) months.push_back(turn(5));
  for (int i = 0; i < 5; ++i) {
    newYears.push_back(turn(12));
    // Last year's paper back as this year's, for the next roll-over.
    std::filesystem::rename(state.file(kLastYearFile), state.file(kThisYearFile));
  }
  std::filesystem::remove_all(state.directory);
  return {bench::median(months), bench::median(newYears)};
}

}  // namespace

int main() {
  const TurnTimes empty = timeTurns(false);
  const TurnTimes grown = timeTurns(true);
  bench::report("monthly turn, CPU, empty stores", empty.month, "ms", "-");
  bench::report("monthly turn, CPU, 1M paper lines, 1M messages", grown.month, "ms", "-");
  bench::report("  ratio, 1M stores to empty", grown.month / empty.month, "x", "<= 2");
  bench::report("turn into a new year, CPU, empty stores", empty.newYear, "ms", "-");
  bench::report("turn into a new year, CPU, 1M-line paper", grown.newYear, "ms", "-");
  bench::report("  ratio, 1M stores to empty", grown.newYear / empty.newYear, "x", "<= 2");
}
