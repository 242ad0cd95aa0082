#pragma once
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

}  // namespace realm
