// The remote terminal's keys: the caller's bytes made keys, the local
// keyboard's codes with the sysop's hot keys, and the keys decoded from
// both (CallerKeyDecoder).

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

// Keys come out of the decoder; bytes go in from the key wait. The first
// byte of every key is followed by the 20 ms pause, output flushed first;
// the rest of a sequence is read at once. An ESC (or ESC O) with nothing
// waiting behind it after the pause is a key as it stands.
char RemoteTerminal::getKey() {
  for (;;) {
    while (decoder_.keyWaiting()) {
      const char key = decoder_.nextKey();
      if (key != kCtrlA && key != 0) return key;
    }
    const bool firstByte = !decoder_.inSequence();
    char byte = waitKey();
    if (firstByte) {
      // Intended: Ctrl-N is turned into Ctrl-A and so never returned, from
      // either keyboard.
      if (byte == kCtrlN) byte = kCtrlA;
      flushOutput();
      devices_.clock.delay(20);
    }
    decoder_.feed(byte);
    if (decoder_.waitsForBurst() && !keyWaiting()) decoder_.endOfBurst();
  }
}

}  // namespace realm
