/*
 * Carries out what the sysop's hot keys ask for. hotKey() picks the action: the panels save the
 * local screen, draw on it, block in waitLocalKey() and put the screen back, while the shell lends
 * the caller's line out for as long as it runs. Chat instead reads keys through the game's own
 * Terminal and shows them to both sides. The arrow keys only change the time credit in the shared
 * caller record, which TimeLimit adds in at its next reckoning.
 */
#include "door/terminal/sysop_desk.hpp"

#include <cstdint>
#include <string>

#include "door/common/caller_lines.hpp"
#include "door/terminal/key_wait.hpp"
#include "door/terminal/terminal_texts.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

// shellAvailable_ is a copy taken here, so refuseShell() can clear it without touching the
// devices. The references are kept, so what they refer to must outlive the desk.
SysopDesk::SysopDesk(DoorCaller& caller, const DoorConfig& config, DoorDevices& devices, CallerOutput& output,
                     TimeLimit& time, KeyWait& wait)
    : caller_(caller),
      config_(config),
      devices_(devices),
      output_(output),
      time_(time),
      wait_(wait),
      shellAvailable_(devices.shellAvailable) {}

void SysopDesk::hotKey(HotKey key, Terminal& keys) {
  switch (key) {
    case HotKey::kSystemInfo: showSystemInfo(); return;
    case HotKey::kChat: chatMode(keys); return;
    // With 60 minutes allowed, 50 used and no credit, minutesLeft() gives 10; after this key it
    // gives 12.
    case HotKey::kTimeUp: caller_.timeCredit = static_cast<std::int16_t>(caller_.timeCredit + 2); return;
    case HotKey::kTimeDown: caller_.timeCredit = static_cast<std::int16_t>(caller_.timeCredit - 2); return;
    case HotKey::kShell:
      if (!shellAvailable_) {
        // Without an answer set by refuseShell(), the key does nothing.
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

namespace {
constexpr int kPanelCarrierCheckMs = 1000;
}  // namespace

// Returns alike for a key, a closed keyboard or a caller who has gone, so the panel above it
// restores the screen in each case.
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

// Sends the caller nothing itself; hotKey() sends the stand-by lines first, whereas
// showSystemInfo() sends its own.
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
  // Reckoned once as the panel is drawn; it does not count down while the panel waits.
  output_.writeLocalLine("    Time-left: " + number(time_.minutesLeft()));
  output_.writeLocalLine("  Node number: " + number(caller_.nodeNumber));
  output_.writeLocalLine("");
  screen.writeText("  - - - Hit any key - - - ");
  waitLocalKey();
  screen.restoreScreen();
}

void SysopDesk::dosShell() {
  LocalScreen& screen = devices_.screen;
  screen.saveScreen();
  // Pending output goes out while the line is still the door's. After the shell, the steps are
  // undone in reverse order.
  output_.flush();
  if (remote()) devices_.lineHolder.lendLineToShell();
  if (devices_.releaseSysop) devices_.releaseSysop();
  devices_.commandProcessor.run();
  if (devices_.retakeSysop) devices_.retakeSysop();
  if (remote()) devices_.lineHolder.takeLineBack();
  screen.restoreScreen();
}

void SysopDesk::chatMode(Terminal& keys) {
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
    k = keys.getKey();
    // The colour changes only with the speaker: 14 for the caller, 9 for the sysop, which matches
    // the colour set before the loop.
    if (wait_.lastKeyRemote() != previousRemote) {
      output_.setForeground(wait_.lastKeyRemote() ? 14 : 9);
      previousRemote = wait_.lastKeyRemote();
    }
    output_.sendText(std::string_view(&k, 1));
    if (k == 8) {
      // The echoed backspace has already moved the cursor left; this blanks the cell and steps
      // back again.
      output_.sendText(" \b");
      if (!word.empty()) word.pop_back();
    } else if (k == 13) {
      output_.sendText("\n");
      wrapColumn = 0;
      word.clear();
    }
    if (k == ' ') {
      // The column where the next word starts, to which a wrap erases.
      wrapColumn = screen.cursorColumn();
      word.clear();
    } else if (k != 8 && k != 13) {
      word += k;
    }
    // If a space left the cursor at 71, the fifth letter brings it to 76: five cells are erased,
    // and the word, that letter included, is sent again on a new line.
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
