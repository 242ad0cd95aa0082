// The sysop console half of the remote terminal: time keeping, the status
// line, the time limit, carrier loss and the sysop's hot keys.

#include <cstdint>

#include "door/terminal/remote_terminal.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

int RemoteTerminal::minutesLeft() {
  const ElapsedTime elapsed = elapsedTime(caller_.visitStart, devices_.clock.now());
  return static_cast<std::int16_t>(caller_.timeAllowed - (elapsed.hours * 60 + elapsed.minutes) + caller_.timeCredit);
}

long long RemoteTerminal::msUntilTimeLimit() {
  // The limit falls when the elapsed minutes leave fewer than 2: at the
  // start of the minute after the next-to-last.
  const ElapsedTime elapsed = elapsedTime(caller_.visitStart, devices_.clock.now());
  return (minutesLeft() - 1) * 60'000LL - elapsed.seconds * 1000LL;
}

void RemoteTerminal::keepTime() {
  if (config_.statusLine)
    updateStatusLine();
  else if (minutesLeft() < 2)
    endForTimeLimit();
}

void RemoteTerminal::endForTimeLimit() {
  // Intended: the closing lines are counted like any other; when the
  // first of them fills the page, "<More>" comes up, and its key wait
  // finds the time gone at once and says so again before the end.
  sendLine(kTimeLimitExceeded);
  sendLine("");
  flushOutput();
  throw ProgramExit(0, "time limit");
}

void RemoteTerminal::writeStatusText(int column, std::string_view text) {
  LocalScreen& screen = devices_.screen;
  screen.moveCursor(column, LocalScreen::kRows);
  // Mended: the last cell of row 25 is never written, since writing it
  // would scroll the whole screen up a row.
  const int room = LocalScreen::kColumns - column;
  if (room <= 0) return;
  screen.writeText(text.substr(0, static_cast<std::size_t>(room)));
}

void RemoteTerminal::updateStatusLine() {
  LocalScreen& screen = devices_.screen;
  const int column = screen.absoluteColumn();
  const int row = screen.absoluteRow();
  screen.cursorOff();
  screen.setWindow(1, 1, LocalScreen::kColumns, LocalScreen::kRows);

  const int foreground = localForeground_;
  const int background = localBackground_;
  setLocalForeground(config_.statusForeground);
  setLocalBackground(config_.statusBackground);

  if (statusRedraw_) {
    screen.moveCursor(1, LocalScreen::kRows);
    screen.clearToEndOfLine();
    writeStatusText(1, caller_.firstName + " " + caller_.lastName);
    const std::string title = "Hatchway - Node " + std::to_string(caller_.nodeNumber);
    writeStatusText(40 - static_cast<int>(title.size()) / 2, title);
    statusRedraw_ = false;
  }

  const ElapsedTime elapsed = elapsedTime(caller_.visitStart, devices_.clock.now());
  const auto shown =
      static_cast<std::uint16_t>(caller_.timeAllowed - 1 + caller_.timeCredit - (elapsed.hours * 60 + elapsed.minutes));
  writeStatusText(70, std::to_string(shown) + ":" + std::to_string(60 - elapsed.seconds) + "   ");

  if (minutesLeft() < 2) {
    screen.cursorOn();
    endForTimeLimit();
  }

  setLocalForeground(foreground);
  setLocalBackground(background);
  screen.setWindow(1, 1, LocalScreen::kColumns, LocalScreen::kRows - 1);
  screen.moveCursor(column, row);
  screen.cursorOn();
}

void RemoteTerminal::carrierDropped() {
  writeLocalLine("");
  writeLocalLine(kCarrierDropped);
  if (devices_.showScreen) devices_.showScreen();
  throw ProgramExit(0, devices_.wait.hangup() ? "hang-up signal" : "carrier lost");
}

namespace {
constexpr int kPanelCarrierCheckMs = 1000;
}  // namespace

void RemoteTerminal::waitLocalKey() {
  flushOutput();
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
    if (keyboard.closed() || callerGone()) return;
    devices_.wait.waitForInput(false, kPanelCarrierCheckMs);
  }
}

void RemoteTerminal::showHelpPanel() {
  LocalScreen& screen = devices_.screen;
  screen.saveScreen();
  screen.clearWindow();
  writeLocalLine("                         - - - Hostlink Help - - -");
  writeLocalLine("");
  writeLocalLine("             ALT-I  System info        ALT-C  Forced chat mode ");
  writeLocalLine("             UP-ARR Time limit + 2     DN-ARR Time limit - 2   ");
  writeLocalLine("             ALT-D  Drop to DOS        ALT-H  Help             ");
  writeLocalLine("");
  screen.moveCursor(1, 20);
  screen.writeText("                       - Any key to continue -");
  waitLocalKey();
  screen.restoreScreen();
}

void RemoteTerminal::showSystemInfo() {
  sendLine("");
  sendLine(kSysopStandBy);
  LocalScreen& screen = devices_.screen;
  screen.saveScreen();
  screen.clearWindow();
  auto number = [](long value) { return std::to_string(value); };
  writeLocalLine("");
  writeLocalLine("- Current system information -");
  writeLocalLine("");
  writeLocalLine("    Baud rate: " + number(caller_.baudRate));
  writeLocalLine(std::string("        Local: ") + (caller_.localMode ? "TRUE" : "FALSE"));
  writeLocalLine("     Graphics: " + number(caller_.graphicsLevel));
  writeLocalLine("    Time left: " + number(caller_.timeAllowed));
  writeLocalLine("     Com Port: " + number(caller_.comPort));
  writeLocalLine("         User: " + caller_.firstName + " " + caller_.lastName);
  writeLocalLine(" Access level: " + number(caller_.accessLevel));
  writeLocalLine("  Time-credit: " + number(caller_.timeCredit));
  writeLocalLine("    Time-left: " + number(minutesLeft()));
  writeLocalLine("  Node number: " + number(caller_.nodeNumber));
  writeLocalLine("");
  screen.writeText("  - - - Hit any key - - - ");
  waitLocalKey();
  screen.restoreScreen();
}

void RemoteTerminal::dosShell() {
  LocalScreen& screen = devices_.screen;
  screen.saveScreen();
  flushOutput();
  if (remote()) devices_.lineHolder.lendLineToShell();
  if (devices_.releaseSysop) devices_.releaseSysop();
  devices_.commandProcessor.run();
  if (devices_.retakeSysop) devices_.retakeSysop();
  if (remote()) devices_.lineHolder.takeLineBack();
  screen.restoreScreen();
}

void RemoteTerminal::chatMode() {
  LocalScreen& screen = devices_.screen;
  setForeground(12);
  sendLine("");
  sendLine("");
  sendLine(kChatEnabled);
  setForeground(9);

  bool previousRemote = false;  // the sysop speaks first
  int wrapColumn = 0;
  std::string word;
  char k = 0;
  do {
    k = getKey();
    if (lastKeyRemote_ != previousRemote) {
      setForeground(lastKeyRemote_ ? 14 : 9);
      previousRemote = lastKeyRemote_;
    }
    sendText(std::string_view(&k, 1));
    if (k == 8) {
      sendText(" \b");
      if (!word.empty()) word.pop_back();
    } else if (k == 13) {
      sendText("\n");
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
        sendLine("");
      } else {
        while (screen.cursorColumn() > wrapColumn) sendText("\b \b");
        sendLine("");
        sendText(word);
      }
    }
  } while (k != 27);
  setForeground(config_.foreground);
}

}  // namespace realm
