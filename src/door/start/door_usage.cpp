/*
 * Builds the texts for the help and version options as plain strings, reading no state and
 * printing nothing, so the caller chooses the stream and ends the run.
 */
#include "door/start/door_usage.hpp"

namespace realm {

// The options that select a run of their own, such as --spy and --bulletins=DIR, stand in the
// synopsis alone; the list below holds those that adjust a run.
std::string doorUsage() {
  // Adjacent literals join into one string, so each needs its own "\n" or two lines run together.
  // Descriptions start at column 22: two blanks, the 18 characters of "--console=terminal", two
  // more.
  return "usage: realmholds [options] [node]\n"
         "       realmholds [options] /C | /L | maintenance-word\n"
         "       realmholds [--game=DIR] [--connect=TEXT] --bulletins=DIR\n"
         "       realmholds [--game=DIR] --spy\n"
         "       realmholds --check [options] [node]\n"
         "       realmholds --help | --version\n"
         "\n"
         "options:\n"
         "  --game=DIR          the game directory, entered before anything is read\n"
         "  --dropfile=PATH     read the drop file at PATH, of the kind its name says\n"
         "  --line=fd:N         the caller's line is the inherited descriptor N\n"
         "  --line=/dev/NAME    the caller's line is this serial device or terminal\n"
         "  --utf8              the caller's terminal speaks UTF-8\n"
         "  --utf8=auto         ask the caller's terminal which it speaks\n"
         "  --utf8=input        code page 437 out; UTF-8 or code page 437 in\n"
         "  --identity=login    the login name names the caller's nation (the default)\n"
         "  --identity=real     the BBS's real name names it\n"
         "  --ansi              the caller gets ANSI colour, whatever the drop file says\n"
         "  --idle=SECONDS      end a visit after this long without a key (0: never)\n"
         "  --console=terminal  the terminal the door runs on is the sysop's own\n"
         "  --check             tell what a visit would read and use; change nothing\n"
         "  --connect=TEXT      with --bulletins: how to call the BBS, on the world page\n"
         "\n"
         "Options come before the first parameter: every word from it on, or after\n"
         "\"--\", is a parameter, even one that begins with \"-\".\n"
         "\n"
         "The game directory, the drop files and the sysop's keys: realmholds(6).\n";
}

// REALM_VERSION comes from the build, as no header included here defines it. Starting from a
// std::string makes each + a concatenation, even between literals.
std::string doorVersion() { return std::string("realmholds ") + REALM_VERSION + "\n"; }

}  // namespace realm
