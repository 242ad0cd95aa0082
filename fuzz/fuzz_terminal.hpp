#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/terminal.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/random.hpp"

// Stand-ins that let a fuzz target drive the game console from raw bytes.

namespace realm::fuzz {

// Thrown when the input bytes are used up; the target catches it.
struct InputEnd {};

// A terminal whose keys are the fuzz input and whose output is counted
// and dropped.
class FuzzTerminal : public Terminal {
 public:
  FuzzTerminal(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  void sendText(std::string_view text) override { sent += text.size(); }
  void sendLine(std::string_view text) override { sent += text.size() + 2; }
  void setForeground(int colour) override;
  void clearScreens() override {}
  char getKey() override;
  void showFile(std::string_view) override {}
  bool showFileIfAny(std::string_view) override { return false; }
  std::string firstName() const override { return "FUZZ"; }
  std::string lastName() const override { return "CALLER"; }
  std::size_t sent = 0;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

// Draws taken from the front of the input would steer the fuzzer poorly;
// a fixed cycle of values keeps every run deterministic.
class CyclingRandom : public Random {
 public:
  double real() override;
  int below(int n) override;

 private:
  unsigned counter_ = 0;
};

class StillClock : public Clock {
 public:
  CalendarDate today() override { return {2026, 12, 22}; }
  TimeOfDay now() override { return {12, 0, 0, 0}; }
  void delay(int) override {}
  long long monotonicMs() override { return 0; }
};

}  // namespace realm::fuzz
