/*
 * Turns two times of day into the time passed between them, by way of seconds.
 */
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

}  // namespace realm
