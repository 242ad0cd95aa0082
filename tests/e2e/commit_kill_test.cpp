// The door killed with SIGKILL at points drawn from a fixed seed across a
// whole visit: the start, the admission, the monthly turn, the turn's
// commit, the caller's command, the quit and the last save's commit. The
// commits are found by watching the game directory (inotify), so that many
// kills fall inside them. After every kill the next load finds the game as
// it was before the visit or as the month left it, never a mixture, and the
// next visit plays on to the month run exactly once, last year's paper kept.

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <random>

#include "platform/files/runtime_error.hpp"
#include "support/fixture.hpp"
#include "support/game_snapshot.hpp"
#include "visit_steps.hpp"
#include "world/game_commit.hpp"
#include "world/game_state.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

using Files = std::map<std::string, std::string>;

// Region 5 of nation 2 is about to revolt: no army, no people, 100 rebels.
constexpr int kRevoltingRegion = 5;
constexpr int kItsNation = 2;
constexpr const char* kCaller = "Mary Jones #1";
constexpr int kNewTaxRate = 35;

// The parts of a visit a kill may fall in, in the order they come: to the
// title (the load), to the offer of a nation, from taking it to the menu
// (the messages and the turn), the turn's commit (from its journal made to
// its close), the caller's command, from the quit to
// the end, and the last save's commit.
enum Phase { kStart, kAdmission, kTurn, kTurnCommit, kCommand, kQuit, kLastCommit, kPhases };
const char* const kPhaseNames[] = {"start", "admission", "turn", "turn's commit", "command", "quit", "last commit"};

// How many kills fall in each phase, and where, as fractions of the phase's
// length in an uncut visit (a fraction past 1 falls after it).
struct KillPlan {
  int kills;
  double from, to;
};
constexpr KillPlan kPlans[kPhases] = {{2, 0.0, 1.2}, {2, 0.0, 1.2}, {3, 0.0, 1.0}, {9, 0.0, 1.2},
                                      {2, 0.0, 1.0}, {2, 0.0, 1.0}, {9, 0.0, 1.2}};

long long monotonicUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// A new game on its first day, its month `month`, with a revolt due.
// Returns the caller's nation's tax rate before the visit.
double prepareRound(const std::filesystem::path& dir, int month) {
  e2e::prepareGame(dir);
  GameState state;
  state.directory = dir;
  loadWorld(state);
  state.world.setMonth(month);
  state.nation(kItsNation).setForce(kTroops, 0);
  RegionRecord& region = state.region(kRevoltingRegion);
  region.setMen(0);
  region.setWomenAndKids(0);
  region.setRebelForce(kTroops, 100);
  recomputeWorldPopulation(state);
  saveWorld(state);
  for (int m = 2; m <= month; ++m) writeNews(state, kMonthNames[static_cast<std::size_t>(m)]);
  writeNews(state, "A story of the old month");
  saveWorld(state);
  return state.nation(1).taxRate();
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%y/%m/%d", &local);
  return text;
}

// One visit of the door, killed at `killAfterUs` into phase `killIn` (never
// for kPhases), with the length of every phase it went through.
class KilledVisit {
 public:
  KilledVisit(const std::filesystem::path& dir, Phase killIn, long long killAfterUs)
      : visit_(e2e::startDoor(dir)), caller_(visit_.caller()), killIn_(killIn), killAfterUs_(killAfterUs) {
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0) inotify_add_watch(watch_, dir.c_str(), IN_MODIFY | IN_CLOSE_WRITE);
    phaseStart_ = monotonicUs();
    if (killIn_ == kStart) killAt_ = phaseStart_ + killAfterUs_;
  }
  ~KilledVisit() {
    if (watch_ >= 0) ::close(watch_);
  }
  KilledVisit(const KilledVisit&) = delete;
  KilledVisit& operator=(const KilledVisit&) = delete;

  // Plays the visit: a new caller takes the nation, sets a tax rate and
  // quits; a returning one goes to the menu straight away.
  void play() {
    if (!visit_.started() || watch_ < 0) return;
    bool going = step({"(-*-)"}, "x") == 0;
    if (going) {
      enter(kAdmission);
      const int shown = waitFor({"take control of it? ", "W,?] "});
      going = shown >= 0;
      if (shown == 0) {
        going = caller_.type("Y");
        enter(kTurn);
        going = going && waitFor({"W,?] "}) == 0;
      }
    }
    if (going) enter(kCommand);
    going = going && caller_.type("S") && step({"T,V,?] "}, "T") == 0 &&
            step({"Enter new rate: "}, std::to_string(kNewTaxRate) + "\r") == 0 && step({"T,V,?] "}, "Q") == 0 &&
            step({"W,?] "}, "Q") == 0 && step({"sure? "}, "Y") == 0;
    if (going) {
      enter(kQuit);
      waitFor({});  // to the end of the output
      phaseUs_[kQuit] = monotonicUs() - phaseStart_;
    }
    const long long bound = std::max(0LL, std::min(killAt_, deadline_) - monotonicUs()) / 1000;
    // Unread from here on; a door still running at the kill's moment (or
    // at a bound that passed, which the checks then show) is killed with
    // SIGKILL and reaped.
    const e2e::ChildEnd end = visit_.door().endWithin(static_cast<int>(bound));
    finished_ = end.exitedWith(0);
    killed_ = !end.ended;
  }

  bool finished() const { return finished_; }
  bool killed() const { return killed_; }
  // How the door ended and what it wrote on standard error.
  std::string describe() { return visit_.door().describe(); }
  long long phaseUs(Phase phase) const { return phaseUs_[phase]; }

 private:
  void enter(Phase next) {
    const long long now = monotonicUs();
    phaseUs_[phase_] = now - phaseStart_;
    phase_ = next;
    phaseStart_ = now;
    if (next == killIn_) killAt_ = now + killAfterUs_;
  }

  // The commits show in the directory: the journal written (a commit
  // starts; the settling of the one before it, which a commit may do first,
  // starts one too, and the commit's own write starts it again), the
  // journal closed after writing (it ends).
  void takeEvents() {
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while ((n = ::read(watch_, buffer, sizeof buffer)) > 0) {
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        const std::string name = event->len > 0 ? event->name : "";
        const long long now = monotonicUs();
        const bool committingPhase = phase_ == kTurn || phase_ == kQuit;
        if ((event->mask & IN_MODIFY) && name == "REALMHLD.JNL" && committingPhase && committing_ == kPhases) {
          commitStart_ = now;
          const Phase commit = phase_ == kTurn ? kTurnCommit : kLastCommit;
          if (commit == killIn_) killAt_ = now + killAfterUs_;
          committing_ = commit;
        }
        if ((event->mask & IN_CLOSE_WRITE) && name == "REALMHLD.JNL" && committing_ != kPhases) {
          phaseUs_[committing_] = now - commitStart_;
          committing_ = kPhases;
        }
        at += sizeof(inotify_event) + event->len;
      }
    }
  }

  // Reads output until one of `texts` shows: its index; -1 when the output
  // ends, the kill's moment comes or the bound passes.
  int waitFor(const std::vector<std::string>& texts) {
    for (;;) {
      const std::string& plain = caller_.plain();
      for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t found = plain.find(texts[i], from_);
        if (found == std::string::npos) continue;
        from_ = found + texts[i].size();
        return static_cast<int>(i);
      }
      const long long left = std::min(killAt_, deadline_) - monotonicUs();
      if (left <= 0) return -1;
      pollfd ready[2] = {{caller_.descriptor(), POLLIN, 0}, {watch_, POLLIN, 0}};
      const timespec wait{static_cast<time_t>(left / 1000000), static_cast<long>(left % 1000000) * 1000};
      if (ppoll(ready, 2, &wait, nullptr) < 0) return -1;
      if (ready[1].revents != 0) takeEvents();
      if (ready[0].revents != 0 && !caller_.readSome(0)) return -1;
    }
  }

  int step(const std::vector<std::string>& prompts, const std::string& keys) {
    const int shown = waitFor(prompts);
    return shown >= 0 && caller_.type(keys) ? shown : -1;
  }

  static constexpr long long kNever = 1LL << 60;
  e2e::DoorVisit visit_;
  e2e::Connection& caller_;
  int watch_ = -1;
  Phase killIn_;
  long long killAfterUs_;
  long long killAt_ = kNever;
  const long long deadline_ = monotonicUs() + 20'000'000;
  Phase phase_ = kStart;
  long long phaseStart_ = 0;
  long long phaseUs_[kPhases] = {};
  Phase committing_ = kPhases;
  long long commitStart_ = 0;
  std::size_t from_ = 0;
  bool finished_ = false;
  bool killed_ = false;
};

// What the game directory holds, as the next load finds it.
enum class Found { before, monthRun, neither };

struct Finding {
  Found found = Found::neither;
  bool journal = false;  // a commit cut off after its journal was there
  std::string why;
};

Finding inspect(const std::filesystem::path& dir, const Files& before, int month, double oldTax) {
  Finding finding;
  finding.journal = testing::gameView(testing::snapshotDirectory(dir)).contains(kJournalFile);
  GameState state;
  state.directory = dir;
  try {
    loadWorld(state);
  } catch (const RuntimeError& error) {
    finding.why = error.report();
    return finding;
  }
  const Files files = e2e::gameFiles(dir);
  if (files == before) {
    finding.found = Found::before;
    return finding;
  }
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) finding.why += what + "; ";
  };
  const int newMonth = month % 12 + 1;
  const std::string monthName(kMonthNames[static_cast<std::size_t>(newMonth)]);
  check(state.world.month() == newMonth, "the world's month is " + std::to_string(state.world.month()));
  check(!state.world.maintenanceDate().empty(), "the month is not marked as run");
  check(state.nation(1).leaderName() == kCaller, "the caller's admission is not saved");
  const double tax = state.nation(1).taxRate();
  check(tax == kNewTaxRate || tax == oldTax, "the tax rate is " + std::to_string(tax));
  GameState recounted = state;
  recomputeWorldPopulation(recounted);
  check(recounted.world.worldPopulation() == state.world.worldPopulation(),
        "the world population is not the sum of the nations and regions");
  const RegionRecord& region = state.region(kRevoltingRegion);
  const std::string joined = state.nation(region.owner()).nationName();
  check(region.owner() != kItsNation, "the region has not revolted");
  const std::vector<std::string> news = readNewsFile(state, kThisYearFile);
  check(std::count(news.begin(), news.end(), monthName) == 1, "the month's heading is not there once");
  const std::string revolt = region.regionName() + " revolted from " + state.nation(kItsNation).nationName();
  check(std::count(news.begin(), news.end(), revolt) == 1, "the revolt is not in the paper once");
  check(std::count(news.begin(), news.end(), "and joined " + joined) >= 1, "the paper names another nation");
  int notices = 0;
  for (const MessageRecord& message : readMessages(state))
    if (message.text() == region.regionName() + " revolted and joined " + joined ||
        message.text() == region.regionName() + " joined your nation")
      ++notices;
  check(notices == 2, std::to_string(notices) + " revolt messages");
  if (month == 12) {
    check(files.at(kLastYearFile) == before.at(kThisYearFile), "last year's paper is lost");
    check(news.size() >= 2 && news[0] == kYearHeading && news[1] == "JAN", "the new year's paper does not start");
  } else {
    check(files.at(kLastYearFile) == before.at(kLastYearFile), "last year's paper changed");
    check(files.at(kThisYearFile).starts_with(before.at(kThisYearFile)), "this year's paper lost lines");
  }
  check(files.at(kTrashcanFile) == before.at(kTrashcanFile), "the barred names changed");
  finding.found = finding.why.empty() ? Found::monthRun : Found::neither;
  return finding;
}

TEST(KilledVisits, EveryKillLeavesTheGameBeforeTheVisitOrAfterItsMonthAndTheNextVisitPlaysOn) {
  testing::TempDir scratch;
  std::mt19937 draws(20261222);
  const int months[] = {1, 12};

  int kills = 0, before = 0, monthRun = 0, journals = 0, skipped = 0;
  for (int month : months) {
    // An uncut visit measures how long each phase takes here.
    const std::filesystem::path measured = scratch.path() / ("measure" + std::to_string(month));
    prepareRound(measured, month);
    KilledVisit uncut(measured, kPhases, 0);
    uncut.play();
    ASSERT_TRUE(uncut.finished()) << uncut.describe();
    std::cout << "month " << month << ":";
    for (int p = 0; p < kPhases; ++p)
      std::cout << " " << kPhaseNames[p] << " " << uncut.phaseUs(static_cast<Phase>(p)) << " us";
    std::cout << "\n";

    int round = 0;
    for (int p = 0; p < kPhases; ++p) {
      const Phase phase = static_cast<Phase>(p);
      std::uniform_real_distribution<double> fraction(kPlans[p].from, kPlans[p].to);
      for (int k = 0; k < kPlans[p].kills; ++k, ++round) {
        const long long delay = static_cast<long long>(fraction(draws) * static_cast<double>(uncut.phaseUs(phase)));
        SCOPED_TRACE("month " + std::to_string(month) + ", kill " + std::to_string(delay) + " us into the " +
                     kPhaseNames[phase]);
        const std::filesystem::path dir =
            scratch.path() / ("round" + std::to_string(month) + "-" + std::to_string(round));
        const double oldTax = prepareRound(dir, month);
        const Files old = e2e::gameFiles(dir);
        const std::string day = today();
        KilledVisit cut(dir, phase, delay);
        cut.play();
        if (cut.killed()) ++kills;
        const Finding found = inspect(dir, old, month, oldTax);
        EXPECT_NE(found.found, Found::neither) << found.why;
        if (found.found == Found::before) ++before;
        if (found.found == Found::monthRun) ++monthRun;
        if (found.journal) ++journals;

        // The next visit plays on, and the month has run exactly once.
        KilledVisit next(dir, kPhases, 0);
        next.play();
        EXPECT_TRUE(next.finished()) << next.describe();
        if (today() != day) {
          ++skipped;  // midnight came: a second month is due
          continue;
        }
        const Finding after = inspect(dir, old, month, oldTax);
        EXPECT_EQ(after.found, Found::monthRun) << after.why;
      }
    }
  }
  std::cout << "killed visits: " << kills << " kills; the next load found " << before
            << " games as before the visit and " << monthRun << " with the month run once (" << journals
            << " of them by completing a commit cut off after its journal)"
            << (skipped ? ", " + std::to_string(skipped) + " rounds over midnight" : std::string()) << "\n";
  EXPECT_GT(before, 0);
  EXPECT_GT(monthRun, 0);
}

}  // namespace
}  // namespace realm
