#pragma once
// When the callers of a shared game were busy with a command, waited for
// the game's lock, or were held up by the test itself; and whether each
// wait was for somebody: covered by the other callers' commands it
// overlapped, but for a margin.

#include <cstddef>
#include <vector>

namespace realm::testing {

struct Interval {
  long long from;
  long long to;
};

struct LockWait {
  int caller;
  long long from;
  long long to;
};

class LockTimeline {
 public:
  explicit LockTimeline(std::size_t callers) : busy_(callers) {}

  void busy(int caller, Interval span) { busy_[static_cast<std::size_t>(caller)].push_back(span); }
  // The test kept everyone waiting (a run cut, a visit ended).
  void stalled(Interval span) { stalls_.push_back(span); }
  void waited(LockWait wait) { waits_.push_back(wait); }

  std::size_t waitCount() const { return waits_.size(); }
  long long longestWaitMs() const;

  // Fails the test for a wait that lasted longer than the others'
  // commands it overlapped and the stalls by more than `marginMs`, plus
  // `handOverMs` for each such command.
  void checkWaits(long long marginMs, long long handOverMs) const;

 private:
  std::vector<std::vector<Interval>> busy_;
  std::vector<Interval> stalls_;
  std::vector<LockWait> waits_;
};

}  // namespace realm::testing
