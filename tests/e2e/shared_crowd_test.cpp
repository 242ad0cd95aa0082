#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/files/command_lock.hpp"
#include "play/shared_play.hpp"
#include "support/commit_chain.hpp"
#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/commit_generation.hpp"
#include "world/side_stores.hpp"

// Shared play in a crowd: callers on their own nodes over sockets play
// seeded commands at once, some killed or hung up at seeded moments and
// back again; afterwards the commits form one chain and the tax rates,
// stockpiles and messages they set or sent are all there exactly once.
//
// What counts as done: a command whose return to its menu the caller saw
// is committed (the door sends the menu's prompt at the key wait, after the
// commit). A run cut inside a command (before its last answer, or after
// it but before the command's end) commits nothing of it. A run cut just
// after the last answer was typed may or may not have committed it.

namespace realm {
namespace {

using e2e::Connection;
using e2e::DoorVisit;

constexpr const char* kMainPrompt = "W,?] ";
constexpr const char* kDomesticPrompt = "Domestic command [A,C,H,M,Q,R,T,V,?] ";
constexpr const char* kEconomyPrompt = "Economic option [B,E,G,H,I,O,P,Q,V,?] ";
constexpr const char* kDiplomacyPrompt = "Diplomacy command [A,C,D,H,L,M,Q,S,V,?] ";
constexpr const char* kCommodityPrompt = "which commodity [A,E,M,N,I,T,Q,?] ";
constexpr const char* kCommodityKeys = "AEMNIT";
// A wait that ends later than every other caller's command it overlapped
// by more than this (plus kHandOverMs for each such command) is a wait for
// nobody.
constexpr long long kWaitMarginMs = 5000;
constexpr long long kHandOverMs = 250;

testing::ProgramRun runAdmin(const std::filesystem::path& dir, const std::vector<std::string>& words) {
  std::vector<std::string> arguments{e2e::kAdminProgram, dir.string()};
  arguments.insert(arguments.end(), words.begin(), words.end());
  return testing::runProgram(arguments);
}

// Caller i's names: "crowd" and a letter, on node i + 1.
std::string lastName(int index) { return std::string(1, static_cast<char>('a' + index)) + "son"; }
std::string identityOf(int index) {
  std::string last = lastName(index);
  last[0] = static_cast<char>(last[0] - 'a' + 'A');
  return "Crowd " + last + " #1";
}

void writeDorinfo(const std::filesystem::path& dir, int node, const std::string& first, const std::string& last) {
  e2e::writeFile(dir / ("DORINFO" + std::to_string(node) + ".DEF"),
                 e2e::dropFile({"Night Owl", "Sam", "Sysop", "COM1", "19200 BAUD,N,8,1", " ", first, last,
                                "Springfield", "2", "30", "60"}));
}

GameState savedWorld(const std::filesystem::path& dir) {
  GameState state;
  state.directory = dir;
  loadWorld(state);
  return state;
}

// How a command's record ended.
enum class Done { confirmed, maybe, cutInside };

struct TaxSet {
  double rate;
  Done done;
};
struct StockSet {
  int commodity;
  double domestic;
  Done done;
};
struct SentNote {
  std::string text;
  int recipientNation;
  int recipientCaller;  // -1: a nation nobody in the crowd rules
  Done done;
};

// How a run is cut.
enum class Cut { none, kill, hangUp };
// Where: at a menu between commands, inside a command, just after a
// command's last answer, just after the key at a menu that begins the next
// one (the run may be waiting for the lock then).
enum class Moment { between, inside, inFlight, afterKey };

struct Interval {
  long long from;
  long long to;
};

struct Wait {
  int caller;
  long long from;
  long long to;
};

// One thing to wait for and what to do then.
struct Step {
  std::string expect{};
  std::function<std::string()> keys{};  // typed when `expect` shows
  bool beginsCommand = false;         // the keys may have to wait for the lock
  Cut cut = Cut::none;                // the run is cut after typing them
  Moment moment = Moment::between;     // between: cut before typing
  std::function<void()> reached{};  // bookkeeping when `expect` shows
  bool ends = false;              // the visit ends after the keys
  bool stay = false;              // `expect` is left for the next step
};

struct CrowdCaller {
  int index = 0;
  unsigned seed = 0;
  std::mt19937 random;
  int nation = 0;
  std::optional<DoorVisit> visit;
  std::size_t cursor = 0;  // of the plain text of the current run
  std::vector<Step> steps;
  std::size_t next = 0;
  long long lastProgressMs = 0;
  std::vector<std::string> screens;  // of runs that ended
  std::vector<TaxSet> taxes;
  std::vector<StockSet> stocks;
  std::vector<SentNote> notes;
  int commandsLeft = 0;
  int notesSent = 0;
  bool finished = false;
  bool admitting = false;  // steps to the first menu, no plan yet
  // The command under way: when its key went, when it got going.
  std::optional<long long> keyAtMs;
  std::size_t keyCursor = 0;
  std::optional<long long> busyFromMs;

  std::string allScreens() {
    std::string text;
    for (const std::string& screen : screens) text += screen;
    if (visit) text += visit->caller().plain();
    return text;
  }
};

class Crowd {
 public:
  Crowd(int callers, int commandsEach, unsigned baseSeed) {
    dir_ = scratch_.path() / "game";
    std::filesystem::create_directory(dir_);
    log_ = scratch_.path() / "commits.log";
    callers_.resize(static_cast<std::size_t>(callers));
    for (int i = 0; i < callers; ++i) {
      CrowdCaller& caller = callers_[static_cast<std::size_t>(i)];
      caller.index = i;
      caller.seed = baseSeed + static_cast<unsigned>(i);
      caller.random.seed(caller.seed);
      caller.commandsLeft = commandsEach;
    }
  }

  void run() {
    ASSERT_NO_FATAL_FAILURE(prepare());
    for (CrowdCaller& caller : callers_) planNextAction(caller);
    while (std::any_of(callers_.begin(), callers_.end(), [](const CrowdCaller& c) { return !c.finished; })) {
      ASSERT_NO_FATAL_FAILURE(pollOnce());
    }
    for (testing::Child& admin : admins_) {
      const testing::ChildEnd end = admin.endWithin(testing::kStepMs);
      EXPECT_TRUE(end.exitedWith(0)) << "realmholds-admin rulers after a cut: " << admin.describe();
    }
    ASSERT_NO_FATAL_FAILURE(checkChain(true));
    ASSERT_NO_FATAL_FAILURE(checkWorld());
    checkWaits();
    std::cout << summary() << "\n";
  }

  // What the crowd did, to see that the checks had something to check.
  std::string summary() const {
    int confirmed = 0, maybe = 0, inside = 0, shown = 0;
    auto count = [&](Done done) { done == Done::confirmed ? ++confirmed : done == Done::maybe ? ++maybe : ++inside; };
    for (const CrowdCaller& caller : callers_) {
      for (const TaxSet& set : caller.taxes) count(set.done);
      for (const StockSet& set : caller.stocks) count(set.done);
      for (const SentNote& note : caller.notes) count(note.done);
      for (const std::string& screen : caller.screens)
        for (std::size_t at = screen.find("Message from "); at != std::string::npos;
             at = screen.find("Message from ", at + 1))
          ++shown;
    }
    long long longest = 0;
    for (const Wait& wait : waits_) longest = std::max(longest, wait.to - wait.from);
    return std::to_string(callers_.size()) + " callers: " + std::to_string(confirmed) + " commands confirmed, " +
           std::to_string(maybe) + " cut just after the answer, " + std::to_string(inside) + " cut inside, " +
           std::to_string(cuts_) + " runs cut, " + std::to_string(missingCommits_) +
           " commits cut off and completed, " + std::to_string(shown) + " messages shown, " +
           std::to_string(waits_.size()) + " waits for the lock (longest " + std::to_string(longest) + " ms)";
  }

  std::string seeds() const {
    std::string text = "seeds:";
    for (const CrowdCaller& caller : callers_) text += " " + std::to_string(caller.seed);
    return text;
  }

 private:
  // The game, set for shared play, every caller in with a nation.
  void prepare() {
    e2e::prepareGame(dir_);
    for (const CrowdCaller& caller : callers_) writeDorinfo(dir_, caller.index + 1, "crowd", lastName(caller.index));
    ASSERT_EQ(runAdmin(dir_, {"shared", "on"}).status, 0);
    // All at once: each takes the nation it is offered, one after another.
    for (CrowdCaller& caller : callers_) {
      startRun(caller);
      caller.lastProgressMs = testing::monotonicMs();
      caller.admitting = true;
      caller.steps = {{.expect = "(-*-)", .keys = [] { return "x"; }, .beginsCommand = true},
                      {.expect = "Do you wish to take control of it? ", .keys = [] { return "Y"; }},
                      {.expect = kMainPrompt, .keys = [] { return ""; }, .stay = true}};
    }
    while (std::any_of(callers_.begin(), callers_.end(), [](const CrowdCaller& c) { return c.admitting; })) {
      ASSERT_NO_FATAL_FAILURE(pollOnce());
    }
    // Everyone waits at the menu: nobody holds the game.
    const GameState state = savedWorld(dir_);
    for (CrowdCaller& caller : callers_) {
      for (int n = 1; n <= kNations; ++n)
        if (state.nation(n).leaderName() == identityOf(caller.index)) caller.nation = n;
      ASSERT_NE(caller.nation, 0) << identityOf(caller.index);
    }
    for (int n = 1; n <= kNations; ++n) {
      const NationRecord& nation = state.nation(n);
      const auto i = static_cast<std::size_t>(n);
      initialTax_[i] = nation.taxRate();
      for (int k = 1; k <= kCommodities; ++k) {
        initialDomestic_[i][static_cast<std::size_t>(k)] = nation.domesticStockpile(k);
        initialTotal_[i][static_cast<std::size_t>(k)] = nation.domesticStockpile(k) + nation.tradeStockpile(k);
      }
    }
  }

  void startRun(CrowdCaller& caller) {
    caller.visit.emplace(testing::CallerLine::socketPair(3),
                         testing::ChildSetup{.arguments = {e2e::kDoorProgram, "--line=fd:3",
                                                           std::to_string(caller.index + 1)},
                                             .directory = dir_,
                                             .environment = {"REALMHOLDS_COMMIT_LOG=" + log_.string()}});
    caller.visit->caller().answerMoreWith(" ");
    caller.cursor = 0;
  }

  // The next action of the caller's plan: a command and its way back to
  // the department menu, perhaps cut; the quit once the count is done.
  void planNextAction(CrowdCaller& caller) {
    caller.steps.clear();
    caller.next = 0;
    if (caller.commandsLeft <= 0) {
      caller.steps.push_back({.expect = kMainPrompt, .keys = [] { return "Q"; }, .beginsCommand = true});
      caller.steps.push_back({.expect = "sure? ", .keys = [] { return "Y"; }, .ends = true});
      return;
    }
    --caller.commandsLeft;
    // One action in five, drawn, is cut: killed or hung up, at one of the
    // four moments.
    Cut cut = Cut::none;
    Moment moment = Moment::between;
    if (caller.random() % 5 == 0) {
      const unsigned which = caller.random() % 8;
      cut = which % 2 == 0 ? Cut::kill : Cut::hangUp;
      moment = static_cast<Moment>(which / 2);
    }
    switch (caller.random() % 3) {
      case 0: planTax(caller, cut, moment); break;
      case 1: planStock(caller, cut, moment); break;
      default: planNote(caller, cut, moment); break;
    }
  }

  void planTax(CrowdCaller& caller, Cut cut, Moment moment) {
    const double rate = static_cast<double>(1 + caller.random() % 99);
    const std::size_t record = caller.taxes.size();
    caller.taxes.push_back({rate, Done::maybe});
    std::vector<Step>& steps = caller.steps;
    steps.push_back({.expect = kMainPrompt, .keys = [] { return "S"; }, .beginsCommand = true});
    steps.push_back({.expect = kDomesticPrompt, .keys = [] { return "T"; }, .beginsCommand = true});
    const std::string answer = std::to_string(static_cast<int>(rate));
    if (cut != Cut::none && moment == Moment::inside) {
      caller.taxes[record].done = Done::cutInside;
      steps.push_back(
          {.expect = "Enter new rate:  ", .keys = [answer] { return answer; }, .cut = cut, .moment = moment});
      return;
    }
    steps.push_back({.expect = "Enter new rate:  ",
                     .keys = [answer] { return answer + "\r"; },
                     .cut = moment == Moment::inFlight ? cut : Cut::none,
                     .moment = moment});
    if (cut != Cut::none && moment == Moment::inFlight) return;
    steps.push_back({.expect = kDomesticPrompt,
                     .keys = [] { return "Q"; },
                     .beginsCommand = true,
                     .cut = cut,
                     .moment = moment,
                     .reached = [&caller, record] { caller.taxes[record].done = Done::confirmed; }});
  }

  void planStock(CrowdCaller& caller, Cut cut, Moment moment) {
    const int k = 1 + static_cast<int>(caller.random() % kCommodities);
    const double total = initialTotal_[static_cast<std::size_t>(caller.nation)][static_cast<std::size_t>(k)];
    const double most = std::floor(std::max(0.0, total));
    const double domestic = most <= 0 ? 0 : static_cast<double>(caller.random() % (static_cast<unsigned>(most) + 1));
    const std::size_t record = caller.stocks.size();
    caller.stocks.push_back({k, domestic, Done::maybe});
    std::vector<Step>& steps = caller.steps;
    steps.push_back({.expect = kMainPrompt, .keys = [] { return "E"; }, .beginsCommand = true});
    steps.push_back({.expect = kEconomyPrompt, .keys = [] { return "O"; }, .beginsCommand = true});
    const std::string key(1, kCommodityKeys[k - 1]);
    steps.push_back({.expect = kCommodityPrompt, .keys = [key] { return key; }});
    const std::string answer = std::to_string(static_cast<long long>(domestic));
    if (cut != Cut::none && moment == Moment::inside) {
      caller.stocks[record].done = Done::cutInside;
      // Half of these after the answer was taken, at the next commodity's
      // question: the command has not ended, so nothing of it is committed.
      if (caller.random() % 2 == 0) {
        steps.push_back({.expect = "Place how many in domestic stockpile? ",
                         .keys = [answer] { return answer.substr(0, 1); },
                         .cut = cut,
                         .moment = moment});
        return;
      }
      steps.push_back({.expect = "Place how many in domestic stockpile? ", .keys = [answer] { return answer + "\r"; }});
      steps.push_back({.expect = kCommodityPrompt, .keys = [] { return ""; }, .cut = cut, .moment = moment});
      return;
    }
    steps.push_back({.expect = "Place how many in domestic stockpile? ", .keys = [answer] { return answer + "\r"; }});
    steps.push_back({.expect = kCommodityPrompt,
                     .keys = [] { return "Q"; },
                     .cut = moment == Moment::inFlight ? cut : Cut::none,
                     .moment = moment});
    if (cut != Cut::none && moment == Moment::inFlight) return;
    steps.push_back({.expect = kEconomyPrompt,
                     .keys = [] { return "Q"; },
                     .beginsCommand = true,
                     .cut = cut,
                     .moment = moment,
                     .reached = [&caller, record] { caller.stocks[record].done = Done::confirmed; }});
  }

  void planNote(CrowdCaller& caller, Cut cut, Moment moment) {
    // To another caller mostly, now and then to a nation nobody here rules.
    int recipientCaller = -1;
    int recipientNation = 0;
    if (callers_.size() > 1 && caller.random() % 4 != 0) {
      do recipientCaller = static_cast<int>(caller.random() % callers_.size());
      while (recipientCaller == caller.index);
      recipientNation = callers_[static_cast<std::size_t>(recipientCaller)].nation;
    } else {
      std::vector<int> others;
      for (int n = 1; n <= kNations; ++n)
        if (std::none_of(callers_.begin(), callers_.end(), [n](const CrowdCaller& c) { return c.nation == n; }))
          others.push_back(n);
      if (others.empty()) {
        planTax(caller, cut, moment);
        return;
      }
      recipientNation = others[caller.random() % others.size()];
    }
    const std::string text = "note " + std::to_string(caller.index) + "." + std::to_string(++caller.notesSent) + " end";
    const std::size_t record = caller.notes.size();
    caller.notes.push_back({text, recipientNation, recipientCaller, Done::maybe});
    std::vector<Step>& steps = caller.steps;
    steps.push_back({.expect = kMainPrompt, .keys = [] { return "D"; }, .beginsCommand = true});
    steps.push_back({.expect = kDiplomacyPrompt, .keys = [] { return "S"; }, .beginsCommand = true});
    const std::string number = std::to_string(recipientNation);
    steps.push_back({.expect = "Send message to what nation? ", .keys = [number] { return number + "\r"; }});
    if (cut != Cut::none && moment == Moment::inside) {
      caller.notes[record].done = Done::cutInside;
      steps.push_back({.expect = "RETURN to abort):", .keys = [text] { return text; }, .cut = cut, .moment = moment});
      return;
    }
    steps.push_back({.expect = "RETURN to abort):",
                     .keys = [text] { return text + "\r"; },
                     .cut = moment == Moment::inFlight ? cut : Cut::none,
                     .moment = moment});
    if (cut != Cut::none && moment == Moment::inFlight) return;
    steps.push_back({.expect = kDiplomacyPrompt,
                     .keys = [] { return "Q"; },
                     .beginsCommand = true,
                     .cut = cut,
                     .moment = moment,
                     .reached = [&caller, record] { caller.notes[record].done = Done::confirmed; }});
  }

  void checkAdmins() {
    for (testing::Child& admin : admins_) {
      if (!admin.started() || admin.running()) continue;
      const testing::ChildEnd end = admin.endWithin(0);
      EXPECT_TRUE(end.exitedWith(0)) << "realmholds-admin rulers after a cut: " << admin.describe();
      admin = testing::Child();
    }
    std::erase_if(admins_, [](const testing::Child& admin) { return !admin.started(); });
  }

  // Once a cut run has gone, at a moment when no run holds the game's
  // lock (taken here for the look, never waited for): REALMHLD.GEN names
  // the log's last commit, or one after it that a run cut inside its
  // commit made without its line.
  void checkGenerationAtRest() {
    if (!generationCheckDue_) return;
    CommandLock lock(dir_);
    if (!lock.tryTake()) return;
    generationCheckDue_ = false;
    std::string problem;
    const std::vector<testing::LoggedCommit> commits = testing::readCommitLog(log_, problem);
    const std::optional<CommitGeneration> generation = readCommitGeneration(dir_);
    lock.release();
    ASSERT_EQ(problem, "");
    ASSERT_TRUE(generation.has_value());
    const std::uint64_t logged = commits.empty() ? 0 : commits.back().generation;
    EXPECT_GE(generation->generation, logged);
    EXPECT_LE(generation->generation - logged, static_cast<std::uint64_t>(inFlightCuts_))
        << "REALMHLD.GEN " << generation->generation << ", the log's last " << logged;
  }

  void pollOnce() {
    checkAdmins();
    ASSERT_NO_FATAL_FAILURE(checkGenerationAtRest());
    std::vector<pollfd> ready;
    for (CrowdCaller& caller : callers_)
      if (!caller.finished && caller.visit) ready.push_back({caller.visit->caller().descriptor(), POLLIN, 0});
    poll(ready.data(), ready.size(), 50);
    const long long now = testing::monotonicMs();
    for (CrowdCaller& caller : callers_) {
      if (caller.finished) continue;
      Connection& line = caller.visit->caller();
      while (line.readSome(0)) {
      }
      line.waitFor("", 0);  // answers a "<More>"
      noteWaitEnd(caller, now);
      ASSERT_NO_FATAL_FAILURE(advance(caller));
      if (caller.finished) continue;
      if (now - caller.lastProgressMs > testing::kStepMs || (caller.visit->caller().ended() && !caller.finished)) {
        const Step& step = caller.steps[caller.next];
        FAIL() << "caller " << caller.index << " (seed " << caller.seed << ") waits for \"" << step.expect
               << "\"\n" << caller.visit->describe();
      }
    }
  }

  // A wait for the lock ends with the first output after the notice; a
  // command that did not wait runs from its key.
  void noteWaitEnd(CrowdCaller& caller, long long now) {
    if (!caller.keyAtMs || caller.busyFromMs) return;
    const std::string& plain = caller.visit->caller().plain();
    const std::string notice = std::string(kOthersActing) + "\n";
    const std::size_t at = plain.find(notice, caller.keyCursor);
    if (at == std::string::npos || plain.size() <= at + notice.size()) return;
    caller.busyFromMs = now;
    waits_.push_back({caller.index, *caller.keyAtMs, now});
  }

  void endBusy(CrowdCaller& caller, long long now) {
    if (caller.keyAtMs)
      busy_[static_cast<std::size_t>(caller.index)].push_back({caller.busyFromMs.value_or(*caller.keyAtMs), now});
    caller.keyAtMs.reset();
    caller.busyFromMs.reset();
  }

  void advance(CrowdCaller& caller) {
    for (;;) {
      if (caller.finished || caller.next >= caller.steps.size()) return;
      Connection& line = caller.visit->caller();
      const Step step = caller.steps[caller.next];
      const std::size_t at = line.plain().find(step.expect, caller.cursor);
      if (at == std::string::npos) return;
      const long long now = testing::monotonicMs();
      caller.cursor = step.stay ? at : at + step.expect.size();
      caller.lastProgressMs = now;
      endBusy(caller, now);
      if (step.reached) step.reached();
      const std::string keys = step.keys();
      if (step.beginsCommand) {
        caller.keyAtMs = now;
        caller.keyCursor = line.plain().size();
      }
      const bool cutFirst = step.cut != Cut::none && step.moment == Moment::between;
      if (!keys.empty() && !cutFirst) line.type(keys);
      if (cutFirst) caller.keyAtMs.reset();
      ++caller.next;
      if (step.cut != Cut::none) {
        ASSERT_NO_FATAL_FAILURE(cutRun(caller, step.cut, step.moment));
        return;
      }
      if (caller.next == caller.steps.size()) {
        if (step.ends) {
          ASSERT_NO_FATAL_FAILURE(finish(caller));
          return;
        }
        if (caller.admitting) {
          caller.admitting = false;
          return;
        }
        planNextAction(caller);
      }
    }
  }

  // The caller's run killed or hung up; the checks; a new run on the node.
  void cutRun(CrowdCaller& caller, Cut cut, Moment moment) {
    const long long from = testing::monotonicMs();
    DoorVisit& visit = *caller.visit;
    if (cut == Cut::kill) {
      visit.door().signal(SIGKILL);
      const testing::ChildEnd end = visit.door().endWithin(10000);
      ASSERT_TRUE(end.ended) << visit.describe();
    } else {
      visit.caller().hangUp();
      const testing::ChildEnd end = visit.door().endWithin(10000);
      ASSERT_TRUE(end.ended) << visit.describe();
    }
    // Either may be cut inside its commit, which the next run completes
    // without a line in the log.
    if (moment == Moment::inFlight || moment == Moment::afterKey) ++inFlightCuts_;
    ++cuts_;
    endBusy(caller, testing::monotonicMs());
    caller.screens.push_back(visit.caller().plain());
    ASSERT_NO_FATAL_FAILURE(checkChain(false));
    generationCheckDue_ = true;
    // The game loads: the sysop's listing, run beside the others' play
    // (it waits for the lock between their commands).
    admins_.emplace_back(testing::ChildSetup{.arguments = {e2e::kAdminProgram, dir_.string(), "rulers"}});
    startRun(caller);
    caller.lastProgressMs = testing::monotonicMs();
    caller.steps.clear();
    caller.next = 0;
    // Back in, the plan goes on from the menu.
    caller.steps.push_back({.expect = "(-*-)", .keys = [] { return "x"; }, .beginsCommand = true});
    stalls_.push_back({from, testing::monotonicMs()});
  }

  void finish(CrowdCaller& caller) {
    const long long from = testing::monotonicMs();
    DoorVisit& visit = *caller.visit;
    EXPECT_TRUE(visit.end(testing::kStepMs).exitedWith(0)) << visit.describe();
    endBusy(caller, testing::monotonicMs());
    caller.screens.push_back(visit.caller().plain());
    caller.visit.reset();
    caller.finished = true;
    stalls_.push_back({from, testing::monotonicMs()});
  }

  void checkChain(bool atEnd) {
    std::string problem;
    const std::vector<testing::LoggedCommit> commits = testing::readCommitLog(log_, problem);
    ASSERT_EQ(problem, "");
    EXPECT_EQ(testing::chainFault(commits, inFlightCuts_), "");
    if (!atEnd) return;
    ASSERT_FALSE(commits.empty());
    missingCommits_ = static_cast<int>(commits.back().generation - commits.front().generation + 1 - commits.size());
    const std::optional<CommitGeneration> generation = readCommitGeneration(dir_);
    ASSERT_TRUE(generation.has_value());
    EXPECT_EQ(generation->generation, commits.back().generation);
    const testing::ProgramRun rulers = runAdmin(dir_, {"rulers"});
    EXPECT_EQ(rulers.status, 0) << testing::describe(rulers);
  }

  void checkWorld() {
    const GameState state = savedWorld(dir_);
    for (const CrowdCaller& caller : callers_) {
      SCOPED_TRACE("caller " + std::to_string(caller.index) + " seed " + std::to_string(caller.seed));
      const NationRecord& nation = state.nation(caller.nation);
      EXPECT_EQ(nation.leaderName(), identityOf(caller.index));
      checkLastSet(caller.taxes, initialTax_[static_cast<std::size_t>(caller.nation)], nation.taxRate(),
                   [](const TaxSet& set) { return set.rate; }, "tax rate");
      for (int k = 1; k <= kCommodities; ++k) {
        const auto n = static_cast<std::size_t>(caller.nation);
        const auto c = static_cast<std::size_t>(k);
        std::vector<StockSet> sets;
        for (const StockSet& set : caller.stocks)
          if (set.commodity == k) sets.push_back(set);
        checkLastSet(sets, initialDomestic_[n][c], nation.domesticStockpile(k),
                     [](const StockSet& set) { return set.domestic; }, "domestic stockpile " + std::to_string(k));
        EXPECT_EQ(nation.domesticStockpile(k) + nation.tradeStockpile(k), initialTotal_[n][c]) << "commodity " << k;
      }
    }
    // Every note: shown to its recipient or still stored for it, once in
    // all when it was confirmed, at most once when it may have been
    // committed, never when it was cut inside its command.
    std::vector<std::string> stored;
    scanMessageStore(state, [&](long, const MessageRecord& record) {
      stored.push_back(std::to_string(record.recipient()) + ":" + record.text());
      return true;
    });
    std::vector<std::string> shown;
    for (CrowdCaller& caller : callers_) shown.push_back(caller.allScreens());
    for (const CrowdCaller& caller : callers_) {
      for (const SentNote& note : caller.notes) {
        const std::string tag = std::to_string(note.recipientNation) + ":";
        int count = 0;
        for (const std::string& record : stored)
          if (record.starts_with(tag) && record.find(note.text) != std::string::npos) ++count;
        for (std::size_t other = 0; other < callers_.size(); ++other) {
          if (static_cast<int>(other) == caller.index) continue;
          const std::string& screen = shown[other];
          int here = 0;
          for (std::size_t at = screen.find(note.text); at != std::string::npos; at = screen.find(note.text, at + 1))
            ++here;
          if (here > 0) {
            EXPECT_EQ(static_cast<int>(other), note.recipientCaller) << note.text << " shown to " << other;
          }
          count += here;
        }
        const std::string what = "\"" + note.text + "\" from caller " + std::to_string(caller.index) + " (seed " +
                                 std::to_string(caller.seed) + ")";
        switch (note.done) {
          case Done::confirmed: EXPECT_EQ(count, 1) << what << " confirmed"; break;
          case Done::maybe: EXPECT_LE(count, 1) << what << " cut just after its answer"; break;
          case Done::cutInside: EXPECT_EQ(count, 0) << what << " cut inside its command"; break;
        }
      }
    }
  }

  // The value the last command left: the last confirmed one's or, when a
  // command after it may have been committed, that one's.
  template <typename Set, typename ValueOf>
  void checkLastSet(const std::vector<Set>& sets, double initial, double found, ValueOf valueOf,
                    const std::string& what) {
    std::vector<double> possible{initial};
    for (const Set& set : sets) {
      if (set.done == Done::confirmed) possible = {valueOf(set)};
      if (set.done == Done::maybe) possible.push_back(valueOf(set));
    }
    EXPECT_NE(std::find(possible.begin(), possible.end(), found), possible.end())
        << what << " is " << found << ", not what the last committed command set";
  }

  // No wait lasted beyond the other callers' commands it overlapped.
  void checkWaits() {
    for (const Wait& wait : waits_) {
      std::vector<Interval> covered = stalls_;
      int overlapped = 0;
      for (std::size_t c = 0; c < busy_.size(); ++c) {
        if (static_cast<int>(c) == wait.caller) continue;
        for (const Interval& span : busy_[c]) {
          if (span.to < wait.from || span.from > wait.to) continue;
          covered.push_back(span);
          ++overlapped;
        }
      }
      std::sort(covered.begin(), covered.end(), [](const Interval& a, const Interval& b) { return a.from < b.from; });
      long long uncovered = 0;
      long long reached = wait.from;
      for (const Interval& span : covered) {
        if (span.from > reached) uncovered += std::min(span.from, wait.to) - reached;
        reached = std::max(reached, span.to);
        if (reached >= wait.to) break;
      }
      if (reached < wait.to) uncovered += wait.to - reached;
      EXPECT_LE(uncovered, kWaitMarginMs + kHandOverMs * overlapped)
          << "caller " << wait.caller << " waited " << (wait.to - wait.from) << " ms, " << uncovered
          << " ms of it while no other caller's command ran";
    }
  }

  testing::TempDir scratch_;
  std::filesystem::path dir_;
  std::filesystem::path log_;
  std::vector<CrowdCaller> callers_;
  std::array<std::vector<Interval>, 32> busy_{};
  std::vector<Interval> stalls_;
  std::vector<testing::Child> admins_;
  std::vector<Wait> waits_;
  int inFlightCuts_ = 0;
  int cuts_ = 0;
  int missingCommits_ = 0;
  bool generationCheckDue_ = false;
  std::array<double, kNations + 1> initialTax_{};
  std::array<std::array<double, kCommodities + 1>, kNations + 1> initialDomestic_{};
  std::array<std::array<double, kCommodities + 1>, kNations + 1> initialTotal_{};
};

unsigned baseSeed(unsigned fallback) {
  const char* given = std::getenv("REALMHOLDS_CROWD_SEED");
  return given != nullptr && *given != '\0' ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : fallback;
}

void playCrowd(int callers, int commandsEach, unsigned seed) {
  Crowd crowd(callers, commandsEach, baseSeed(seed));
  SCOPED_TRACE(crowd.seeds() + " (REALMHOLDS_CROWD_SEED=N plays again from N)");
  crowd.run();
}

TEST(SharedCrowd, TwoCallersWithKillsKeepOneChainAndEveryCommittedCommand) { playCrowd(2, 40, 1000); }

TEST(SharedCrowd, FiveCallersWithKillsKeepOneChainAndEveryCommittedCommand) { playCrowd(5, 24, 2000); }

TEST(SharedCrowd, TwentyCallersWithKillsKeepOneChainAndEveryCommittedCommand) { playCrowd(20, 10, 3000); }

// A caller who stops typing inside a command holds the game's lock; the
// idle limit lets them go, the lock with them, and what the command had
// changed is not committed.
TEST(SharedCrowd, ACallerIdleInsideACommandIsLetGoAtTheIdleLimitAndTheOthersGoOn) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  writeDorinfo(game.path(), 2, "bob", "smith");
  ASSERT_EQ(runAdmin(game.path(), {"shared", "on"}).status, 0);
  // The other first: the idle one's limit runs from its last key.
  DoorVisit other = e2e::startDoor(game.path(), {e2e::kDoorProgram, "--line=fd:3", "2"},
                                   testing::CallerLine::socketPair(3));
  ASSERT_TRUE(e2e::reachDepartmentMenu(other.caller())) << other.describe();
  DoorVisit idle = e2e::startDoor(game.path(), {e2e::kDoorProgram, "--line=fd:3", "--idle=3", "1"},
                                  testing::CallerLine::socketPair(3));
  ASSERT_TRUE(e2e::reachDepartmentMenu(idle.caller())) << idle.describe();
  const int nation = e2e::nationRuledBy(game.path(), "Mary Jones #1");
  ASSERT_NE(nation, 0);
  const double domestic = savedWorld(game.path()).nation(nation).domesticStockpile(1);

  // All agriculture to the trade stockpile, then silence at the next
  // commodity's question: the command has not ended.
  ASSERT_TRUE(idle.caller().type("E"));
  const e2e::VisitStep steps[] = {{kEconomyPrompt, "O"}, {kCommodityPrompt, "A"},
                                  {"Place how many in domestic stockpile? ", "0\r"}};
  for (const e2e::VisitStep& step : steps) {
    ASSERT_TRUE(idle.caller().waitFor(step.prompt)) << idle.describe();
    ASSERT_TRUE(idle.caller().type(step.keys));
  }
  ASSERT_TRUE(idle.caller().waitFor(kCommodityPrompt)) << idle.describe();

  ASSERT_TRUE(other.caller().type("S"));
  ASSERT_TRUE(other.caller().waitFor(kOthersActing)) << other.describe();
  ASSERT_TRUE(other.caller().waitFor(kDomesticPrompt)) << other.describe();
  EXPECT_TRUE(idle.end(testing::kStepMs).exitedWith(0)) << idle.describe();
  EXPECT_NE(idle.caller().plain().find("(*** Inactivity limit exceeded ***)"), std::string::npos) << idle.describe();

  ASSERT_TRUE(other.caller().type("Q"));
  ASSERT_TRUE(other.caller().waitFor(kMainPrompt)) << other.describe();
  ASSERT_TRUE(other.caller().type("Q"));
  ASSERT_TRUE(other.caller().waitFor("sure? ")) << other.describe();
  ASSERT_TRUE(other.caller().type("Y"));
  EXPECT_TRUE(other.end(testing::kStepMs).exitedWith(0)) << other.describe();

  const std::string log = e2e::fileText(game.path() / "REALMHLD.LOG");
  std::vector<std::string> idleLines;
  for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
    if (log.substr(start, end - start).find("  node 1  ") != std::string::npos)
      idleLines.push_back(log.substr(start, end - start));
  ASSERT_FALSE(idleLines.empty()) << log;
  // The ending, then the minutes: "idle limit" alone, nothing saved.
  EXPECT_NE(idleLines.back().find("  idle limit  "), std::string::npos) << log;
  EXPECT_EQ(savedWorld(game.path()).nation(nation).domesticStockpile(1), domestic);
}

// A caller who hangs up while waiting for the lock is gone while the
// holder still sits at its question (for minutes, at the shared limit),
// and the holder's command goes on.
TEST(SharedCrowd, ACallerWhoHangsUpWhileWaitingForTheLockIsGoneWhileTheHolderPlaysOn) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  writeDorinfo(game.path(), 2, "bob", "smith");
  ASSERT_EQ(runAdmin(game.path(), {"shared", "on"}).status, 0);
  DoorVisit holding = e2e::startDoor(game.path(), {e2e::kDoorProgram, "--line=fd:3", "1"},
                                     testing::CallerLine::socketPair(3));
  ASSERT_TRUE(e2e::reachDepartmentMenu(holding.caller())) << holding.describe();
  DoorVisit waiting = e2e::startDoor(game.path(), {e2e::kDoorProgram, "--line=fd:3", "2"},
                                     testing::CallerLine::socketPair(3));
  ASSERT_TRUE(e2e::reachDepartmentMenu(waiting.caller())) << waiting.describe();
  ASSERT_TRUE(holding.caller().type("S"));
  ASSERT_TRUE(holding.caller().waitFor(kDomesticPrompt)) << holding.describe();
  ASSERT_TRUE(holding.caller().type("T"));
  ASSERT_TRUE(holding.caller().waitFor("Enter new rate:  ")) << holding.describe();

  ASSERT_TRUE(waiting.caller().type("S"));
  ASSERT_TRUE(waiting.caller().waitFor(kOthersActing)) << waiting.describe();
  waiting.caller().hangUp();
  EXPECT_TRUE(waiting.door().endWithin(testing::kStepMs).exitedWith(0)) << waiting.describe();

  ASSERT_TRUE(holding.caller().type("42\r"));
  ASSERT_TRUE(holding.caller().waitFor(kDomesticPrompt)) << holding.describe();
  ASSERT_TRUE(holding.caller().type("Q"));
  ASSERT_TRUE(holding.caller().waitFor(kMainPrompt)) << holding.describe();
  ASSERT_TRUE(holding.caller().type("Q"));
  ASSERT_TRUE(holding.caller().waitFor("sure? ")) << holding.describe();
  ASSERT_TRUE(holding.caller().type("Y"));
  EXPECT_TRUE(holding.end(testing::kStepMs).exitedWith(0)) << holding.describe();
  const int nation = e2e::nationRuledBy(game.path(), "Mary Jones #1");
  ASSERT_NE(nation, 0);
  EXPECT_EQ(savedWorld(game.path()).nation(nation).taxRate(), 42);
}

// A caller waits for the lock past their own inactivity warning, and
// presses a key as it tells them to: that keeps them, as it does at any
// other wait, and they get their command once the game is free.
// The caller's key began a command the game is busy with: however long the
// game makes them wait, they are not idle, and no warning asks them for a
// key nothing would read.
TEST(SharedCrowd, ACallerWaitingForTheLockLongerThanTheirIdleLimitIsNotLetGo) {
  testing::TempDir game;
  e2e::prepareGame(game.path());
  writeDorinfo(game.path(), 2, "bob", "smith");
  ASSERT_EQ(runAdmin(game.path(), {"shared", "on"}).status, 0);
  DoorVisit waiting = e2e::startDoor(game.path(), {e2e::kDoorProgram, "--line=fd:3", "--idle=4", "2"},
                                     testing::CallerLine::socketPair(3));
  ASSERT_TRUE(e2e::reachDepartmentMenu(waiting.caller())) << waiting.describe();
  DoorVisit holding = e2e::startDoor(game.path(), {e2e::kDoorProgram, "--line=fd:3", "--idle=10", "1"},
                                     testing::CallerLine::socketPair(3));
  ASSERT_TRUE(e2e::reachDepartmentMenu(holding.caller())) << holding.describe();
  // The holder stops at a question inside a command.
  ASSERT_TRUE(holding.caller().type("S"));
  ASSERT_TRUE(holding.caller().waitFor(kDomesticPrompt)) << holding.describe();
  ASSERT_TRUE(holding.caller().type("T"));
  ASSERT_TRUE(holding.caller().waitFor("Enter new rate:  ")) << holding.describe();

  ASSERT_TRUE(waiting.caller().type("S"));
  ASSERT_TRUE(waiting.caller().waitFor(kOthersActing)) << waiting.describe();
  // The holder is let go at its limit of 10 s, the waiter's of 4 s long past.
  ASSERT_TRUE(waiting.caller().waitFor(kDomesticPrompt, 20000)) << waiting.describe();
  EXPECT_EQ(waiting.caller().plain().find("Inactivity limit exceeded"), std::string::npos) << waiting.describe();
  EXPECT_EQ(waiting.caller().plain().find("press a key within"), std::string::npos) << waiting.describe();
  EXPECT_TRUE(holding.end(testing::kStepMs).exitedWith(0)) << holding.describe();
  ASSERT_TRUE(waiting.caller().type("Q"));
  ASSERT_TRUE(waiting.caller().waitFor(kMainPrompt)) << waiting.describe();
  ASSERT_TRUE(waiting.caller().type("Q"));
  ASSERT_TRUE(waiting.caller().waitFor("sure? ")) << waiting.describe();
  ASSERT_TRUE(waiting.caller().type("Y"));
  EXPECT_TRUE(waiting.end(testing::kStepMs).exitedWith(0)) << waiting.describe();
}

}  // namespace
}  // namespace realm
