#include "door/terminal/elapsed_time.hpp"

#include <cstdint>

namespace realm {

ElapsedTime elapsedTime(const TimeOfDay& start, const TimeOfDay& now) {
  int hour = now.hour;
  // From 23:50:00 to 0:10:05 the hour becomes 24, giving 1205 seconds, or 0:20:05.
  if (hour < start.hour) hour += 24;  // the visit has passed midnight
  const std::int32_t d = (hour * 3600 + now.minute * 60 + now.second) -
                         (start.hour * 3600 + start.minute * 60 + start.second);
  if (d < 0) return {0, 0, d % 60};
  return {d / 3600, (d % 3600) / 60, d % 60};
}

ElapsedTime VisitTimer::elapsed(const TimeOfDay& visitStart, Clock& clock) {
  const long long nowMs = clock.monotonicMs();
  // Linux: the elapsed time was the time of day against the start's, so
  // the autumn change of daylight saving gave the caller an hour and the
  // spring change took one away, often the whole visit. The time of day
  // counts only up to the first look, taken here (and again for a visit
  // that starts anew); the monotonic clock counts from then on.
  if (!start_ || start_->visitStart != visitStart) {
    const ElapsedTime sofar = elapsedTime(visitStart, clock.now());
    const long long sofarMs = ((sofar.hours * 60LL + sofar.minutes) * 60 + sofar.seconds) * 1000;
    start_ = Start{visitStart, nowMs - sofarMs};
  }
  // Whole seconds, toward zero as the time of day gives them.
  const long long seconds = (nowMs - start_->monotonicMs) / 1000;
  return {static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60), static_cast<int>(seconds % 60)};
}

}  // namespace realm
