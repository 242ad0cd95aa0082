#include "door/terminal/key_input.hpp"

namespace realm {

std::optional<char> KeyInput::receiveRemote() {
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
bool KeyInput::remoteKeyWaiting() {
  if (remoteAhead_) return true;
  Line* line = devices_.lineHolder.line();
  if (!line || !line->dataReady()) return false;
  remoteAhead_ = receiveRemote();
  return remoteAhead_.has_value();
}

bool KeyInput::keyWaiting() {
  if (!caller_.localMode && remoteKeyWaiting()) return true;
  return devices_.keyboard.keyPressed();
}

std::optional<LocalKey> KeyInput::takeLocalKey() {
  Keyboard& keyboard = devices_.keyboard;
  if (!keyboard.keyPressed()) return std::nullopt;
  int code = keyboard.readKey();
  if (code == 0) {
    if (!keyboard.keyPressed()) return LocalKey{};  // a 0 alone is no key
    const int scan = keyboard.readKey();
    switch (scan) {
      case 23: return LocalKey{.hotKey = HotKey::kSystemInfo};  // Alt-I
      case 46: return LocalKey{.hotKey = HotKey::kChat};        // Alt-C
      case 72: return LocalKey{.hotKey = HotKey::kTimeUp};      // up
      case 80: return LocalKey{.hotKey = HotKey::kTimeDown};    // down
      case 32: return LocalKey{.hotKey = HotKey::kShell};       // Alt-D
      case 35: return LocalKey{.hotKey = HotKey::kHelp};        // Alt-H
      default: code = scan; break;  // F1 is ";", the left arrow "K"
    }
  } else if (code == 127) {
    code = 8;
  }
  return LocalKey{.key = static_cast<char>(code)};
}

}  // namespace realm
