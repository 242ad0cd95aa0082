#pragma once
#include <deque>
#include <stdexcept>
#include <vector>

#include "platform/time/clock.hpp"
#include "platform/time/random.hpp"

namespace realm::testing {

// Thrown when the code draws more than the test scripted.
struct DrawsExhausted : std::runtime_error {
  DrawsExhausted() : std::runtime_error("scripted random source ran out of draws") {}
};

// Replays scripted draws in order: real() takes the next value as it is,
// below(n) takes the next value as the whole number drawn (checked to lie
// in 0..n-1, or 0 when n is 0). Records every call as ('r', n) or ('b', n).
class ScriptedRandom : public Random {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::vector<double> values) : values_(values.begin(), values.end()) {}
  void push(double value) { values_.push_back(value); }
  std::size_t left() const { return values_.size(); }

  double real() override;
  int below(int n) override;

  struct Call {
    char kind;  // 'r' real, 'b' below
    int n;
  };
  std::vector<Call> calls;

 private:
  double next();
  std::deque<double> values_;
};

// A clock standing still until told to move; delay() only advances it.
class FakeClock : public Clock {
 public:
  CalendarDate date{2026, 12, 22};
  TimeOfDay time{12, 0, 0, 0};
  long long monotonic = 0;
  long long delayedMs = 0;

  CalendarDate today() override { return date; }
  TimeOfDay now() override { return time; }
  void delay(int milliseconds) override;
  long long monotonicMs() override { return monotonic; }
};

}  // namespace realm::testing
