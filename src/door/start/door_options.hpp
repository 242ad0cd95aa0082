#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/line/caller_line.hpp"

// The options for today's BBS programs, read with the other "--" options
// that stand before the first parameter:
//   --dropfile=PATH   read the drop file at PATH (its kind from its name)
//   --game=DIR        the game directory, entered before anything is read
//   --utf8            the caller's terminal speaks UTF-8, not code page 437
//   --utf8=auto       ask the caller's terminal at start-up which it speaks
//   --utf8=input      code page 437 out; in, UTF-8 where it spells a code page
//                     437 character, else code page 437 (a BBS that converts
//                     the door's output but not the caller's keys)
//   --identity=real   the caller's nation follows the BBS's real name rather
//                     than the login name (--identity=login, the default)
//   --ansi            the caller's terminal takes ANSI colour, whatever
//                     graphics the drop file gives (a BBS that writes
//                     DORINFO graphics 1 for an ANSI caller)
//   --bulletins=DIR   write the BBS bulletins into DIR, then end (no caller)
//   --connect=TEXT    the line of the bulletins' world page that tells how
//                     to call the BBS
//   --idle=SECONDS    end a visit after this long without a key (0: never)
//   --spy             attach to the running visit's spy port, then end
//   --check           tell what a visit would read and use, then end
//   --help, --version print the usage or the version, then end
//   --console=terminal  the terminal the door is started on is the sysop's
//                     own (local screen, hot keys, shell) beside a caller on
//                     another line; only when that terminal is yours

namespace realm {

// The inactivity limit without --idle, as door kits have it.
inline constexpr int kDefaultIdleSeconds = 300;
// The longest --idle taken: 24 days, well inside a millisecond count.
inline constexpr long kMostIdleSeconds = 2'000'000;

// Where the sysop watches a visit on a caller's line: the port offered to
// a spy (realmholds --spy), or, when the sysop's own door command says
// so (--console=terminal), the terminal the door was started on. Nothing
// tells a BBS's pseudo-terminal, which it relays to the caller, from the
// sysop's own terminal, so the terminal is never taken unasked.
enum class SysopWatch { kSpy, kTerminal };

// Whose the terminal on standard input and output is, as --console says.
inline StandardTerminal standardTerminal(SysopWatch watch) {
  return watch == SysopWatch::kTerminal ? StandardTerminal::kTheSysops : StandardTerminal::kMaybeTheBbss;
}

struct DoorOptions {
  std::optional<std::filesystem::path> dropFile = std::nullopt;
  std::optional<std::filesystem::path> gameDirectory = std::nullopt;
  std::optional<std::filesystem::path> bulletinsDirectory = std::nullopt;
  bool utf8 = false;
  bool probeUtf8 = false;      // --utf8=auto (utf8 stays false until the terminal answers)
  bool utf8Input = false;      // --utf8=input
  bool identityReal = false;   // --identity=real
  bool ansi = false;           // --ansi
  int idleSeconds = kDefaultIdleSeconds;
  bool spy = false;            // --spy
  bool check = false;          // --check
  SysopWatch sysopWatch = SysopWatch::kSpy;  // --console=terminal
  bool help = false;     // --help, or -h or -? as the first parameter
  bool version = false;  // --version
  std::string connect{};  // --connect=TEXT (UTF-8); empty: none
  bool operator==(const DoorOptions&) const = default;
};

// True when `argument` is one of the options above; it is then taken into
// `options`, or, when its value is unusable, a line is added to `errors`.
bool takeDoorOption(std::string_view argument, DoorOptions& options, std::vector<std::string>& errors);

// Makes the paths named relative to the directory the door was started in
// absolute, so that entering the game directory does not change what they
// name. The game directory itself is already taken against `startDirectory`.
void anchorDoorPaths(DoorOptions& options, const std::filesystem::path& startDirectory);

// Enters the game directory named by --game, if any. Gives an error line
// when it cannot be entered.
std::optional<std::string> enterGameDirectory(const DoorOptions& options);

}  // namespace realm
