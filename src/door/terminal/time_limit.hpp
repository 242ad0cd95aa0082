#pragma once
#include <optional>
#include <string_view>

#include "door/common/door_caller.hpp"
#include "door/config/door_config.hpp"
#include "door/terminal/caller_output.hpp"
#include "door/terminal/door_devices.hpp"
#include "platform/time/clock.hpp"

// The caller's time: how long the visit has run, how long it has left, the
// status line on the local screen that shows it, and the end of the visit
// when it runs out.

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

class TimeLimit {
 public:
  TimeLimit(const DoorCaller& caller, const DoorConfig& config, DoorDevices& devices, CallerOutput& output)
      : caller_(caller), config_(config), devices_(devices), output_(output) {}

  int minutesLeft();
  // How long until keepTime ends the visit (0 or less: at once).
  long long msUntilTimeLimit();
  // Once a second of every key wait: the status line when it is on; the
  // time limit either way.
  // Mended: with the status line off the caller was never timed out, so a
  // caller who kept typing held the one-at-a-time game for as long as the
  // connection lasted. The limit holds whatever the status line; only the
  // line itself stays hidden.
  void keepTime();
  // Redraws the status line on row 25 and ends the visit when fewer than 2
  // minutes are left.
  void updateStatusLine();
  [[noreturn]] void endForTimeLimit();
  bool statusRedraw() const { return statusRedraw_; }

 private:
  void writeStatusText(int column, std::string_view text);

  const DoorCaller& caller_;
  const DoorConfig& config_;
  DoorDevices& devices_;
  CallerOutput& output_;
  VisitTimer timer_;
  bool statusRedraw_ = true;
};

}  // namespace realm
