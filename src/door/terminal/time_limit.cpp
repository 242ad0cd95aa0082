#include "door/terminal/time_limit.hpp"

#include <cstdint>
#include <string>

#include "door/terminal/terminal_texts.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

ElapsedTime elapsedTime(const TimeOfDay& start, const TimeOfDay& now) {
  int hour = now.hour;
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

int TimeLimit::minutesLeft() {
  const ElapsedTime elapsed = timer_.elapsed(caller_.visitStart, devices_.clock);
  return static_cast<std::int16_t>(caller_.timeAllowed - (elapsed.hours * 60 + elapsed.minutes) + caller_.timeCredit);
}

long long TimeLimit::msUntilTimeLimit() {
  // The limit falls when the elapsed minutes leave fewer than 2: at the
  // start of the minute after the next-to-last.
  const ElapsedTime elapsed = timer_.elapsed(caller_.visitStart, devices_.clock);
  return (minutesLeft() - 1) * 60'000LL - elapsed.seconds * 1000LL;
}

void TimeLimit::keepTime() {
  if (config_.statusLine)
    updateStatusLine();
  else if (minutesLeft() < 2)
    endForTimeLimit();
}

void TimeLimit::endForTimeLimit() {
  // Intended: the closing lines are counted like any other; when the
  // first of them fills the page, "<More>" comes up, and its key wait
  // finds the time gone at once and says so again before the end.
  output_.sendLine(kTimeLimitExceeded);
  output_.sendLine("");
  output_.flush();
  throw ProgramExit(0, "time limit");
}

void TimeLimit::writeStatusText(int column, std::string_view text) {
  LocalScreen& screen = devices_.screen;
  screen.moveCursor(column, LocalScreen::kRows);
  // Mended: the last cell of row 25 is never written, since writing it
  // would scroll the whole screen up a row.
  const int room = LocalScreen::kColumns - column;
  if (room <= 0) return;
  screen.writeText(text.substr(0, static_cast<std::size_t>(room)));
}

void TimeLimit::updateStatusLine() {
  LocalScreen& screen = devices_.screen;
  const int column = screen.absoluteColumn();
  const int row = screen.absoluteRow();
  screen.cursorOff();
  screen.setWindow(1, 1, LocalScreen::kColumns, LocalScreen::kRows);

  const int foreground = output_.localForeground();
  const int background = output_.localBackground();
  output_.setLocalForeground(config_.statusForeground);
  output_.setLocalBackground(config_.statusBackground);

  if (statusRedraw_) {
    screen.moveCursor(1, LocalScreen::kRows);
    screen.clearToEndOfLine();
    writeStatusText(1, caller_.firstName + " " + caller_.lastName);
    const std::string title = "Hatchway - Node " + std::to_string(caller_.nodeNumber);
    writeStatusText(40 - static_cast<int>(title.size()) / 2, title);
    statusRedraw_ = false;
  }

  const ElapsedTime elapsed = timer_.elapsed(caller_.visitStart, devices_.clock);
  const auto shown =
      static_cast<std::uint16_t>(caller_.timeAllowed - 1 + caller_.timeCredit - (elapsed.hours * 60 + elapsed.minutes));
  writeStatusText(70, std::to_string(shown) + ":" + std::to_string(60 - elapsed.seconds) + "   ");

  if (minutesLeft() < 2) {
    screen.cursorOn();
    endForTimeLimit();
  }

  output_.setLocalForeground(foreground);
  output_.setLocalBackground(background);
  screen.setWindow(1, 1, LocalScreen::kColumns, LocalScreen::kRows - 1);
  screen.moveCursor(column, row);
  screen.cursorOn();
}

}  // namespace realm
