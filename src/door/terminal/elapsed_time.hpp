#pragma once
#include <optional>

#include "platform/time/clock.hpp"

namespace realm {

// Hours, minutes and seconds since the visit began.
struct ElapsedTime {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  bool operator==(const ElapsedTime&) const = default;
};
// Time of day `now` against `start`: a current hour below the start hour
// counts as the next day; a clock set back gives 0 hours and minutes.
ElapsedTime elapsedTime(const TimeOfDay& start, const TimeOfDay& now);

// The visit's elapsed time as it is kept: from the time of day for the
// start-up (the time of day the visit began up to the first look), from the
// monotonic clock after that, so that a change of the time of day (daylight
// saving, a clock set) neither gives the caller time nor takes it away. A
// visit still passes midnight as any other moment.
class VisitTimer {
 public:
  ElapsedTime elapsed(const TimeOfDay& visitStart, Clock& clock);

 private:
  struct Start {
    TimeOfDay visitStart;
    long long monotonicMs;  // the clock's reading when the visit began
  };
  std::optional<Start> start_;
};

}  // namespace realm
