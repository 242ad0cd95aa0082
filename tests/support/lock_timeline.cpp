/*
 * Works out, for each recorded wait, how much of it neither a stall nor another caller's command
 * accounts for, and fails the test when that exceeds the allowance. Spans may be recorded in any
 * order.
 */
#include "support/lock_timeline.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace realm::testing {

long long LockTimeline::longestWaitMs() const {
  long long longest = 0;
  for (const LockWait& wait : waits_) longest = std::max(longest, wait.to - wait.from);
  return longest;
}

void LockTimeline::checkWaits(long long marginMs, long long handOverMs) const {
  for (const LockWait& wait : waits_) {
    std::vector<Interval> covered = stalls_;
    int overlapped = 0;
    for (std::size_t c = 0; c < busy_.size(); ++c) {
      if (static_cast<int>(c) == wait.caller) continue;
      for (const Interval& span : busy_[c]) {
        // Spans that merely touch the wait count as overlapping, so each still earns one
        // handOverMs.
        if (span.to < wait.from || span.from > wait.to) continue;
        covered.push_back(span);
        ++overlapped;
      }
    }
    std::sort(covered.begin(), covered.end(), [](const Interval& a, const Interval& b) { return a.from < b.from; });
    // Sweeps the sorted spans, adding up the gaps. A wait 0..100 with spans 10..40 and 30..60
    // leaves 10 before the first and 40 after the second: 50 uncovered.
    long long uncovered = 0;
    long long reached = wait.from;
    for (const Interval& span : covered) {
      if (span.from > reached) uncovered += std::min(span.from, wait.to) - reached;
      reached = std::max(reached, span.to);
      if (reached >= wait.to) break;
    }
    if (reached < wait.to) uncovered += wait.to - reached;
    EXPECT_LE(uncovered, marginMs + handOverMs * overlapped)
        << "caller " << wait.caller << " waited " << (wait.to - wait.from) << " ms, " << uncovered
        << " ms of it while no other caller's command ran";
  }
}

}  // namespace realm::testing
