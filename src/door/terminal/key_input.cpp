// The remote terminal's keys: the caller's bytes made keys, the local
// keyboard's codes with the sysop's hot keys, and the cursor keys decoded
// from the caller's escape sequences.

#include "door/terminal/control_keys.hpp"
#include "door/terminal/remote_terminal.hpp"

namespace realm {

std::optional<char> RemoteTerminal::receiveRemote() {
  if (remoteAhead_) {
    std::optional<char> c = remoteAhead_;
    remoteAhead_.reset();
    return c;
  }
  Line* line = devices_.lineHolder.line();
  if (!line) return std::nullopt;
  for (;;) {
    std::optional<char> c = line->receive();
    if (!c) return std::nullopt;
    // Enter sent as CR LF or CR NUL is one key.
    if (!folder_.keep(*c)) continue;
    // A NUL, which some clients send now and then to keep the connection
    // alive, is no key and no activity for the inactivity limit (else it
    // would hold an idle visit past --idle); a scan code after it is the key
    // it stands for.
    if (*c == 0) continue;
    // Mended: DEL from today's terminals is the backspace it means.
    if (*c == 127) return char{8};
    return c;
  }
}

// Only a byte that makes a key counts: the line feed or NUL behind a
// carriage return waits on the line too, but nothing would come of it.
bool RemoteTerminal::remoteKeyWaiting() {
  if (remoteAhead_) return true;
  Line* line = devices_.lineHolder.line();
  if (!line || !line->dataReady()) return false;
  remoteAhead_ = receiveRemote();
  return remoteAhead_.has_value();
}

bool RemoteTerminal::keyWaiting() {
  if (remote() && remoteKeyWaiting()) return true;
  return devices_.keyboard.keyPressed();
}

bool RemoteTerminal::takeLocalKey(std::optional<char>& key) {
  Keyboard& keyboard = devices_.keyboard;
  if (!keyboard.keyPressed()) return false;
  int code = keyboard.readKey();
  if (code == 0) {
    if (!keyboard.keyPressed()) return true;  // a 0 alone is no key
    const int scan = keyboard.readKey();
    switch (scan) {
      case 23: showSystemInfo(); return true;   // Alt-I
      case 46: chatMode(); return true;         // Alt-C
      case 72: caller_.timeCredit = static_cast<std::int16_t>(caller_.timeCredit + 2); return true;  // up
      case 80: caller_.timeCredit = static_cast<std::int16_t>(caller_.timeCredit - 2); return true;  // down
      case 32:                                  // Alt-D
        if (!shellAvailable_) {
          if (shellRefusal_) shellRefusal_();
          return true;
        }
        sendLine("");
        sendLine(kSysopStandBy);
        dosShell();
        return true;
      case 35:                                  // Alt-H
        sendLine("");
        sendLine(kSysopStandBy);
        showHelpPanel();
        return true;
      default: code = scan; break;              // F1 is ";", the left arrow "K"
    }
  } else if (code == 127) {
    code = 8;
  }
  key = static_cast<char>(code);
  return true;
}

std::optional<char> RemoteTerminal::cursorKey(char final) {
  switch (final) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    default: return std::nullopt;  // a key the game has no use for
  }
}

// Mended: after ESC [ only one more byte (two after a digit) was taken, so
// the rest of a longer sequence became keys: the "1R" of a cursor position
// report that came late answered the next question. The whole sequence,
// parameters and intermediates up to its final byte, is taken now.
std::optional<char> RemoteTerminal::controlSequenceKey() {
  for (;;) {
    const char c = waitKey();
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte <= 0x3f) continue;  // parameters and intermediates
    if (byte >= 0x40 && byte <= 0x7e) return cursorKey(c);
    pushedBackKey_ = c;  // no sequence goes on with it: the byte is a key of its own
    return std::nullopt;
  }
}

char RemoteTerminal::getKey() {
  for (;;) {
    std::optional<char> result;
    if (pushedBackKey_) {
      result = pushedBackKey_;
      pushedBackKey_.reset();
    } else {
      char k = waitKey();
      // Intended: Ctrl-N is turned into Ctrl-A and so never returned, from
      // either keyboard.
      if (k == kCtrlN) k = kCtrlA;
      flushOutput();
      devices_.clock.delay(20);
      if (k == kEscape && keyWaiting()) {
        const char k2 = waitKey();
        if (k2 == '[') {
          result = controlSequenceKey();
        } else if (k2 == 'O' && keyWaiting()) {
          result = cursorKey(waitKey());  // application mode: ESC O and the letter
        } else {
          result = kEscape;
          pushedBackKey_ = k2;
        }
      } else {
        result = k;
      }
    }
    if (result && *result != kCtrlA && *result != 0) return *result;
  }
}

}  // namespace realm
