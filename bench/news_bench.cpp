// The month's news at 1,000,000 lines: the peak memory of writing the
// bulletins and of a league world's monthly turn, each in a child process
// of its own so that nothing else raises its peak (beside the same work on
// a paper of no news, the floor); and the CPU time of delivering 1,000,000
// waiting messages, all for the caller, and one in every two for the caller.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/console.hpp"
#include "league/league_board.hpp"
#include "league/sample_league.hpp"
#include "measure.hpp"
#include "platform/pc/process_memory.hpp"
#include "play/admission.hpp"
#include "play/bulletins.hpp"
#include "turn/daily_maintenance.hpp"
#include "world/side_stores.hpp"

namespace {

using namespace realm;

constexpr long kLines = 1'000'000;

// This month's news: `lines` stories after the heading of the world's
// month, on disk.
GameState gameWithNews(long lines) {
  GameState state = bench::loadedNewGame();
  const std::string_view heading = kMonthNames[static_cast<std::size_t>(state.world.month())];
  bench::appendRecords<NewsLine>(state.file(kThisYearFile), lines + 1, [&](long i) {
    NewsLine line;
    line.setLine(i == 0 ? std::string(heading) : "A story of the month, number " + std::to_string(i));
    return line;
  });
  return state;
}

// The peak memory of a child process doing `work`, in MB.
template <typename Work>
double childPeakMb(Work&& work) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

double bulletinsPeak(long lines) {
  GameState state = gameWithNews(lines);
  const std::filesystem::path out = state.directory / "bulletins";
  const double peak = childPeakMb([&] {
    SystemClock clock;
    GameState fresh;
    fresh.directory = state.directory;
    writeBulletins(fresh, out, BbsSite{"Bench BBS", ""}, clock);
  });
  std::filesystem::remove_all(state.directory);
  return peak;
}

// A clock on a day after the world's last turn.
class NextDayClock : public Clock {
 public:
  CalendarDate today() override { return {2099, 1, 1}; }
  TimeOfDay now() override { return system_.now(); }
  void delay(int milliseconds) override { system_.delay(milliseconds); }
  long long monotonicMs() override { return system_.monotonicMs(); }

 private:
  SystemClock system_;
};

double leagueTurnPeak(long lines) {
  GameState state = gameWithNews(lines);
  const league::LeagueBoard board = testing::twoWorlds();
  const double peak = childPeakMb([&] {
    state.playerNation = 1;
    bench::SilentTerminal terminal;
    Console console(terminal);
    bench::NoRandom random;
    NextDayClock clock;
    Game game(state, console, random, clock);
    game.league = &board;
    runDailyMaintenance(game);
  });
  std::filesystem::remove_all(state.directory);
  return peak;
}

// CPU ms of delivering kLines messages to nation 1, every `spacing`-th
// record of the store being one of them (the others wait for nation 2).
double deliveryCpu(long spacing) {
  GameState state = bench::loadedNewGame();
  bench::appendRecords<MessageRecord>(state.file(kMessagesFile), kLines * spacing, [&](long i) {
    MessageRecord message;
    message.setText("A message of the many that waited, number " + std::to_string(i));
    message.setSender(3);
    message.setRecipient(i % spacing == 0 ? 1 : 2);
    return message;
  });
  ::sync();
  state.playerNation = 1;
  bench::SilentTerminal terminal;
  Console console(terminal);
  bench::NoRandom random;
  SystemClock clock;
  Game game(state, console, random, clock);
  const double start = bench::cpuMilliseconds();
  const int delivered = deliverMessages(game, 1);
  saveWorld(state);
  const double cpu = bench::cpuMilliseconds() - start;
  if (delivered != kLines) std::abort();
  std::filesystem::remove_all(state.directory);
  return cpu;
}

}  // namespace

// With an argument ("bulletins", "league" or "delivery"), only those
// figures: for a profiler's run.
int main(int argc, char** argv) {
  realm::keepFreedMemory();
  const std::string only = argc > 1 ? argv[1] : "";
  auto wanted = [&](const char* part) { return only.empty() || only == part; };
  // The commands' log lines are not figures.
  if (!std::freopen("/dev/null", "w", stderr)) return 1;
  if (wanted("bulletins")) {
    bench::report("bulletins, no news this month, peak memory", bulletinsPeak(0), "MB", "-");
    bench::report("bulletins, 1M news lines this month, peak memory", bulletinsPeak(kLines), "MB", "< 8 MB");
  }
  if (wanted("league")) {
    bench::report("league turn, no news this month, peak memory", leagueTurnPeak(0), "MB", "-");
    bench::report("league turn, 1M news lines this month, peak memory", leagueTurnPeak(kLines), "MB", "< 8 MB");
  }
  if (wanted("delivery")) {
    bench::report("delivery of 1M messages in a row, CPU", deliveryCpu(1), "ms", "< 1000 ms");
    bench::report("delivery of 1M messages among 1M others, CPU", deliveryCpu(2), "ms", "-");
  }
}
