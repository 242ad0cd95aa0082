#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The help texts a new game gets beside its world files, and where
// realmholds-newgame finds them.

namespace realm {

// The files the door shows from a game directory: the plain and colour
// forms of the basic help, the six departments' help and the history, and
// the text shown when one of them is missing. A new game gets these.
inline constexpr std::array<std::string_view, 17> kGameHelpFileNames = {
    "HELPB", "HELPBC", "HELPD", "HELPDC", "HELPE", "HELPEC", "HELPI",   "HELPIC",  "HELPM",
    "HELPMC", "HELPN", "HELPNC", "HELPS", "HELPSC", "HISTORY", "HISTORYC", "ERROR"};

// The league menu's help, shipped beside the others. A game of one board
// holds no file of the league's, so the sysop copies these into a game
// that joins one.
inline constexpr std::array<std::string_view, 2> kLeagueHelpFileNames = {"HELPL", "HELPLC"};

// Every help file shipped: the game's, then the league's.
std::vector<std::string_view> shippedHelpFileNames();

// Where the help files may be, in the order they are looked for:
//   `chosen` (REALMHOLDS_HELP_DIR) alone, when it is set and not empty;
//   otherwise data/help beside the program (a build tree), the share
//   directory `fromProgram` names relative to the program's directory (an
//   installed tree, wherever it was unpacked), and `installed`, the share
//   directory the program was built for.
// `programDirectory` is empty when the program cannot tell where it is.
std::vector<std::filesystem::path> helpDirectories(const char* chosen, const std::filesystem::path& programDirectory,
                                                   const std::filesystem::path& fromProgram,
                                                   const std::filesystem::path& installed);

// The directory the running program was started from, or empty.
std::filesystem::path runningProgramDirectory();

// What copying the help files into a game did.
struct HelpCopy {
  std::optional<std::filesystem::path> source;  // the first of the places that is a directory
  std::vector<std::string> copied;              // names written into the game
  std::vector<std::string> kept;                // names already in the game, left alone
  std::vector<std::string> missing;             // names the source does not hold
  std::vector<std::string> failed;              // "NAME (why)" for each that could not be written
};

// Copies every help file of a game (kGameHelpFileNames) from the first of `places` that is a directory
// into `gameDirectory`. A name the game directory already holds (a file the
// sysop may have edited, or anything else) is kept as it is; the others are
// written whole under a temporary name and linked into place, so a run cut
// off never leaves half a help file and never replaces one. New files take
// the mode of NATIONS.RLM. Failures are reported in the result, not thrown.
HelpCopy copyHelpFiles(const std::vector<std::filesystem::path>& places, const std::filesystem::path& gameDirectory);

// The one line for standard error when the help files are not all in the
// game, or empty when they are.
std::string helpCopyReport(const HelpCopy& copy, const std::vector<std::filesystem::path>& places);

}  // namespace realm
