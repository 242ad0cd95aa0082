#include "door/terminal/sysop_desk.hpp"

#include <cstdint>
#include <string>

#include "door/common/caller_lines.hpp"
#include "door/terminal/elapsed_time.hpp"
#include "door/terminal/key_wait.hpp"
#include "door/terminal/terminal_texts.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

SysopDesk::SysopDesk(DoorCaller& caller, const DoorConfig& config, DoorDevices& devices, CallerOutput& output,
                           Terminal& keys, KeyWait& wait)
    : caller_(caller),
      config_(config),
      devices_(devices),
      output_(output),
      keys_(keys),
      wait_(wait),
      shellAvailable_(devices.shellAvailable) {}

void SysopDesk::hotKey(HotKey key) {
  switch (key) {
    case HotKey::kSystemInfo: showSystemInfo(); return;
    case HotKey::kChat: chatMode(); return;
    case HotKey::kTimeUp: caller_.timeCredit = static_cast<std::int16_t>(caller_.timeCredit + 2); return;
    case HotKey::kTimeDown: caller_.timeCredit = static_cast<std::int16_t>(caller_.timeCredit - 2); return;
    case HotKey::kShell:
      if (!shellAvailable_) {
        if (shellRefusal_) shellRefusal_();
        return;
      }
      output_.sendLine("");
      output_.sendLine(kSysopStandBy);
      dosShell();
      return;
    case HotKey::kHelp:
      output_.sendLine("");
      output_.sendLine(kSysopStandBy);
      showHelpPanel();
      return;
  }
}

int SysopDesk::minutesLeft() {
  const ElapsedTime elapsed = timer_.elapsed(caller_.visitStart, devices_.clock);
  return static_cast<std::int16_t>(caller_.timeAllowed - (elapsed.hours * 60 + elapsed.minutes) + caller_.timeCredit);
}

long long SysopDesk::msUntilTimeLimit() {
  // The limit falls when the elapsed minutes leave fewer than 2: at the
  // start of the minute after the next-to-last.
  const ElapsedTime elapsed = timer_.elapsed(caller_.visitStart, devices_.clock);
  return (minutesLeft() - 1) * 60'000LL - elapsed.seconds * 1000LL;
}

void SysopDesk::keepTime() {
  if (config_.statusLine)
    updateStatusLine();
  else if (minutesLeft() < 2)
    endForTimeLimit();
}

void SysopDesk::endForTimeLimit() {
  // Intended: the closing lines are counted like any other; when the
  // first of them fills the page, "<More>" comes up, and its key wait
  // finds the time gone at once and says so again before the end.
  output_.sendLine(kTimeLimitExceeded);
  output_.sendLine("");
  output_.flush();
  throw ProgramExit(0, "time limit");
}

void SysopDesk::writeStatusText(int column, std::string_view text) {
  LocalScreen& screen = devices_.screen;
  screen.moveCursor(column, LocalScreen::kRows);
  // Mended: the last cell of row 25 is never written, since writing it
  // would scroll the whole screen up a row.
  const int room = LocalScreen::kColumns - column;
  if (room <= 0) return;
  screen.writeText(text.substr(0, static_cast<std::size_t>(room)));
}

void SysopDesk::updateStatusLine() {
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

void SysopDesk::carrierDropped() {
  output_.writeLocalLine("");
  output_.writeLocalLine(kCarrierDropped);
  if (devices_.showScreen) devices_.showScreen();
  throw ProgramExit(0, devices_.wait.hangup() ? "hang-up signal" : "carrier lost");
}

namespace {
constexpr int kPanelCarrierCheckMs = 1000;
}  // namespace

void SysopDesk::waitLocalKey() {
  output_.flush();
  Keyboard& keyboard = devices_.keyboard;
  for (;;) {
    if (keyboard.keyPressed()) {
      // An extended key is one key: its scan code goes with it.
      if (keyboard.readKey() == 0 && keyboard.keyPressed()) keyboard.readKey();
      return;
    }
    // Mended: the panels waited for the sysop's key alone, so a caller who
    // hung up meanwhile kept the door until the sysop came back. The line
    // is looked at once a second (never woken by the caller's keys, which
    // wait for the game).
    if (keyboard.closed() || wait_.callerGone()) return;
    devices_.wait.waitForInput(false, kPanelCarrierCheckMs);
  }
}

void SysopDesk::showHelpPanel() {
  LocalScreen& screen = devices_.screen;
  screen.saveScreen();
  screen.clearWindow();
  output_.writeLocalLine("                         - - - Hostlink Help - - -");
  output_.writeLocalLine("");
  output_.writeLocalLine("             ALT-I  System info        ALT-C  Forced chat mode ");
  output_.writeLocalLine("             UP-ARR Time limit + 2     DN-ARR Time limit - 2   ");
  output_.writeLocalLine("             ALT-D  Drop to DOS        ALT-H  Help             ");
  output_.writeLocalLine("");
  screen.moveCursor(1, 20);
  screen.writeText("                       - Any key to continue -");
  waitLocalKey();
  screen.restoreScreen();
}

void SysopDesk::showSystemInfo() {
  output_.sendLine("");
  output_.sendLine(kSysopStandBy);
  LocalScreen& screen = devices_.screen;
  screen.saveScreen();
  screen.clearWindow();
  auto number = [](long value) { return std::to_string(value); };
  output_.writeLocalLine("");
  output_.writeLocalLine("- Current system information -");
  output_.writeLocalLine("");
  for (const std::string& line : callerInfoLines(caller_)) output_.writeLocalLine(line);
  output_.writeLocalLine("  Time-credit: " + number(caller_.timeCredit));
  output_.writeLocalLine("    Time-left: " + number(minutesLeft()));
  output_.writeLocalLine("  Node number: " + number(caller_.nodeNumber));
  output_.writeLocalLine("");
  screen.writeText("  - - - Hit any key - - - ");
  waitLocalKey();
  screen.restoreScreen();
}

void SysopDesk::dosShell() {
  LocalScreen& screen = devices_.screen;
  screen.saveScreen();
  output_.flush();
  if (remote()) devices_.lineHolder.lendLineToShell();
  if (devices_.releaseSysop) devices_.releaseSysop();
  devices_.commandProcessor.run();
  if (devices_.retakeSysop) devices_.retakeSysop();
  if (remote()) devices_.lineHolder.takeLineBack();
  screen.restoreScreen();
}

void SysopDesk::chatMode() {
  LocalScreen& screen = devices_.screen;
  output_.setForeground(12);
  output_.sendLine("");
  output_.sendLine("");
  output_.sendLine(kChatEnabled);
  output_.setForeground(9);

  bool previousRemote = false;  // the sysop speaks first
  int wrapColumn = 0;
  std::string word;
  char k = 0;
  do {
    k = keys_.getKey();
    if (wait_.lastKeyRemote() != previousRemote) {
      output_.setForeground(wait_.lastKeyRemote() ? 14 : 9);
      previousRemote = wait_.lastKeyRemote();
    }
    output_.sendText(std::string_view(&k, 1));
    if (k == 8) {
      output_.sendText(" \b");
      if (!word.empty()) word.pop_back();
    } else if (k == 13) {
      output_.sendText("\n");
      wrapColumn = 0;
      word.clear();
    }
    if (k == ' ') {
      wrapColumn = screen.cursorColumn();
      word.clear();
    } else if (k != 8 && k != 13) {
      word += k;
    }
    if (screen.cursorColumn() > 75) {
      if (wrapColumn == 0) {
        output_.sendLine("");
      } else {
        while (screen.cursorColumn() > wrapColumn) output_.sendText("\b \b");
        output_.sendLine("");
        output_.sendText(word);
      }
    }
  } while (k != 27);
  output_.setForeground(config_.foreground);
}

}  // namespace realm
