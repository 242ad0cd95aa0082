#pragma once
#include <filesystem>
#include <functional>

#include "ansi/ansi_display.hpp"
#include "door/line/line_holder.hpp"
#include "door/terminal/input_wait.hpp"
#include "platform/time/clock.hpp"
#include "platform/pc/command_processor.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/pc/local_screen.hpp"

namespace realm {

// What the terminal works with; the real machine's parts or tests' fakes.
struct DoorDevices {
  LineHolder& lineHolder;  // the caller's line (not used in local mode)
  Keyboard& keyboard;
  LocalScreen& screen;
  ansi::AnsiDisplay& ansi;
  Clock& clock;
  InputWait& wait;
  CommandProcessor& commandProcessor;
  // Brings the sysop's view up to date with the local screen; may be empty.
  std::function<void()> showScreen;
  // Gives the sysop's terminal back in its normal mode for the shell, and
  // takes it again after; may be empty.
  std::function<void()> releaseSysop;
  std::function<void()> retakeSysop;
  // Where showFile looks for files.
  std::filesystem::path directory = ".";
  // The sysop's shell may run: the keyboard is a terminal of the sysop's
  // own, never a caller's line.
  bool shellAvailable = true;
};

}  // namespace realm
