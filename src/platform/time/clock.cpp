/*
 * Answers date and time from the wall clock in local time, and timeouts from a steady clock that
 * setting the system time does not move. today() and now() each read the clock afresh, so a pair
 * of calls can straddle midnight.
 */
#include "platform/time/clock.hpp"

#include <chrono>
#include <ctime>
#include <thread>

namespace realm {

namespace {
std::tm localNow(long* microseconds) {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  if (microseconds) {
    *microseconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
        1000000);
  }
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return parts;
}
}  // namespace

CalendarDate SystemClock::today() {
  std::tm parts = localNow(nullptr);
  // tm counts years from 1900 and months from 0.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

TimeOfDay SystemClock::now() {
  long micros = 0;
  std::tm parts = localNow(&micros);
  // Truncates, so 437000 microseconds give 43 and the result stays within 99.
  return {parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(micros / 10000)};
}

void SystemClock::delay(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

long long SystemClock::monotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace realm
