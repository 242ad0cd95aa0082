#pragma once
#include <optional>

#include "door/common/door_caller.hpp"
#include "door/terminal/door_devices.hpp"
#include "platform/line/carriage_return_folder.hpp"

// The keys as they arrive, before any decoding: the caller's bytes off the
// line, and the local keyboard's codes with the sysop's hot keys told apart.

namespace realm {

// The sysop's keys that work the desk instead of the game.
enum class HotKey {
  kSystemInfo,  // Alt-I
  kChat,        // Alt-C
  kTimeUp,      // up arrow: two minutes more
  kTimeDown,    // down arrow: two minutes less
  kShell,       // Alt-D
  kHelp,        // Alt-H
};

// What one look at the local keyboard found: a key for the game, a hot
// key, or neither (a 0 alone).
struct LocalKey {
  std::optional<char> key = std::nullopt;
  std::optional<HotKey> hotKey = std::nullopt;
};

class KeyInput {
 public:
  KeyInput(const DoorCaller& caller, DoorDevices& devices) : caller_(caller), devices_(devices) {}

  // The caller's next key byte, if one has come: Enter sent as CR LF or CR
  // NUL is one, a NUL is none, DEL is backspace.
  std::optional<char> receiveRemote();
  // A key waits on either side (the caller's only in a remote visit).
  bool keyWaiting();
  // The local keyboard's next key; none when nothing was pressed. An
  // extended key is its scan code ("K" for the left arrow, ";" for F1).
  std::optional<LocalKey> takeLocalKey();

 private:
  bool remoteKeyWaiting();

  const DoorCaller& caller_;
  DoorDevices& devices_;
  CarriageReturnFolder folder_;
  // A caller's key already taken off the line by keyWaiting().
  std::optional<char> remoteAhead_;
};

}  // namespace realm
