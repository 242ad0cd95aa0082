#pragma once
// One caller of a shared-play crowd: their node and names, the seeded
// draws their plan is made of, the steps of the action under way, what
// they set or sent and how each command ended, and what their runs showed.

#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game_directory.hpp"

namespace realm::e2e {

// Caller i's names: "crowd" and a letter, on node i + 1.
inline std::string crowdLastName(int index) { return std::string(1, static_cast<char>('a' + index)) + "son"; }

inline std::string crowdIdentity(int index) {
  std::string last = crowdLastName(index);
  last[0] = static_cast<char>(last[0] - 'a' + 'A');
  return "Crowd " + last + " #1";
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

// One thing to wait for and what to do then.
struct Step {
  std::string expect{};
  std::function<std::string()> keys{};  // typed when `expect` shows
  bool beginsCommand = false;           // the keys may have to wait for the lock
  Cut cut = Cut::none;                  // the run is cut after typing them
  Moment moment = Moment::between;      // between: cut before typing
  std::function<void()> reached{};      // bookkeeping when `expect` shows
  bool ends = false;                    // the visit ends after the keys
  bool stay = false;                    // `expect` is left for the next step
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

}  // namespace realm::e2e
