#pragma once
#include <filesystem>
#include <string_view>

#include "console/terminal.hpp"
#include "door/common/door_caller.hpp"
#include "door/terminal/caller_output.hpp"
#include "door/terminal/door_devices.hpp"
#include "door/terminal/key_input.hpp"

// The terminal's text files: the variant for the caller's graphics level,
// paused by the page, cut short by the caller's keys, with the lines above
// the caller's access level left out.

namespace realm {

class FileDisplay {
 public:
  FileDisplay(const DoorCaller& caller, DoorDevices& devices, CallerOutput& output, KeyInput& input)
      : caller_(caller), devices_(devices), output_(output), input_(input) {}

  // Shows a text file by base name, page by page, reporting a missing file;
  // `keys` gives the game's keys (the pause's answer, Ctrl-S, Ctrl-K).
  void show(std::string_view baseName, Terminal& keys);
  // The same for a file that may be left out, of the directory itself: a
  // variant that is a regular file there, never one through a symbolic
  // link; nothing at all when there is none or it is empty. True when it
  // was shown.
  bool showIfAny(std::string_view baseName, Terminal& keys);
  // A regular file of that name in the directory of the files (`ownOnly`:
  // and no symbolic link).
  bool exists(const std::filesystem::path& name, bool ownOnly = false) const;

 private:
  const DoorCaller& caller_;
  DoorDevices& devices_;
  CallerOutput& output_;
  KeyInput& input_;
};

}  // namespace realm
