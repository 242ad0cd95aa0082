// realmholds-newgame DIR [--seed N]: writes a new game's seven files and
// puts the help files beside them.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "newgame/help_files.hpp"
#include "newgame/new_game.hpp"
#include "platform/files/runtime_error.hpp"

namespace {

// The exit code of a game written without all of its help files: the game
// can be played, but a script that sets up a node can tell it lacks them.
constexpr int kHelpFilesMissing = 3;
// The exit code while a visit is being played in the directory: nothing is
// written, and the sysop may try again when the caller has gone.
constexpr int kVisitRunning = 4;

// A seed is decimal digits and nothing else.
bool parseSeed(const std::string& text, std::uint64_t& seed) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  seed = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0;
}

constexpr const char* kUsage = "usage: realmholds-newgame DIR [--seed N]\n";
// --help: the synopsis of realmholds-newgame(6), line for line.
constexpr const char* kHelp =
    "usage: realmholds-newgame DIR [--seed N]\n"
    "       realmholds-newgame --help | --version\n"
    "\n"
    "Writes a new game of realmholds(6) into DIR, with its help files beside it.\n"
    "  --seed N   build the world from seed N (the same seed, the same world)\n";

}  // namespace

int main(int argc, char** argv) {
  std::string directory;
  std::uint64_t seed = std::random_device{}();
  bool usable = true;
  for (int i = 1; i < argc && usable; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "--version") {
      std::cout << (arg == "--help" ? kHelp : "realmholds-newgame " REALM_VERSION "\n");
      return 0;
    }
    if (arg == "--seed" && i + 1 < argc) {
      usable = parseSeed(argv[++i], seed);
    } else if (arg.rfind("--seed=", 0) == 0) {
      usable = parseSeed(arg.substr(7), seed);
    } else if (directory.empty() && !arg.empty() && arg[0] != '-') {
      // An argument that begins with "-" and is no option is refused, so a
      // mistyped option never becomes a directory with a whole game written
      // into it ("./-h" names such a directory).
      directory = arg;
    } else {
      usable = false;
    }
  }
  if (!usable || directory.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    if (!realm::writeNewGame(directory, seed)) {
      std::cerr << "realmholds-newgame: a visit is being played in " << directory << "; no new game was made\n";
      return kVisitRunning;
    }
  } catch (const realm::RuntimeError& error) {
    std::cerr << error.report() << "\n";
    return error.code();
  } catch (const std::filesystem::filesystem_error& error) {
    // The directory itself could not be made (a file in the way, no right).
    std::cerr << "realmholds-newgame: " << error.what() << "\n";
    return error.code().value() != 0 ? error.code().value() : 1;
  }
  // The game is written and playable whatever happens to its help files.
  // The build defines where an installed program keeps them: relative to
  // its own directory, and the share directory of the install prefix.
  const std::vector<std::filesystem::path> places =
      realm::helpDirectories(std::getenv("REALMHOLDS_HELP_DIR"), realm::runningProgramDirectory(),
                             REALM_HELP_DIR_FROM_PROGRAM, REALM_INSTALLED_HELP_DIR);
  const std::string missing = realm::helpCopyReport(realm::copyHelpFiles(places, directory), places);
  if (!missing.empty()) {
    std::cerr << "realmholds-newgame: " << missing << "\n";
    return kHelpFilesMissing;
  }
  return 0;
}
