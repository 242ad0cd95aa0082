#pragma once
// The calendar and the timer: stands in for DOS's get-date and get-time
// services and for the PC's millisecond delay.

namespace realm {

struct CalendarDate {
  int year = 1980;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
};

struct TimeOfDay {
  int hour = 0;        // 0..23
  int minute = 0;      // 0..59
  int second = 0;      // 0..59
  int hundredths = 0;  // 0..99

  bool operator==(const TimeOfDay&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Today's date (DOS get-date).
  virtual CalendarDate today() = 0;
  // The time of day (DOS get-time).
  virtual TimeOfDay now() = 0;
  // Waits the given number of milliseconds (the PC's delay).
  virtual void delay(int milliseconds) = 0;
  // Monotonic milliseconds since an arbitrary start, for timeouts.
  virtual long long monotonicMs() = 0;
};

// The machine's own clock.
class SystemClock final : public Clock {
 public:
  CalendarDate today() override;
  TimeOfDay now() override;
  void delay(int milliseconds) override;
  long long monotonicMs() override;
};

}  // namespace realm
