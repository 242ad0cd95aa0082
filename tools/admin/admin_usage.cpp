/*
 * Builds the texts the program prints about itself, from constants and without any state. The help
 * opens with the same synopsis that makes up the whole usage text, so a change to it shows in
 * both.
 */
#include "admin/admin_usage.hpp"

namespace realm::admin {

namespace {

// The verbs and options are spelled out a second time in parseAdminCommand, so a form added or
// changed here must be changed there too. The text ends its own last line; main prints it as it
// is.
constexpr const char* kSynopsis =
    "usage: realmholds-admin DIR rulers\n"
    "       realmholds-admin DIR barred\n"
    "       realmholds-admin DIR free N\n"
    "       realmholds-admin DIR unbar NAME\n"
    "       realmholds-admin DIR visits [--days N]\n"
    "       realmholds-admin DIR shared on|off|status\n"
    "       realmholds-admin DIR reset [--yes] [--seed N]\n"
    "       realmholds-admin --help | --version\n";

}  // namespace

std::string adminHelp() {
  // The conversion to std::string comes first because two character pointers cannot be joined with
  // +.
  return std::string(kSynopsis) +
         "\n"
         "Keeps the game of realmholds(6) in the game directory DIR:\n"
         "  rulers          every nation: number, name, ruler, regions and worth\n"
         "  barred          every barred caller, by the identity the game bars\n"
         "  free N          nation N becomes leaderless; its ruler is not barred\n"
         "  unbar NAME      the caller NAME (login or real name) may play again\n"
         "  visits          visits, minutes and endings per caller, from REALMHLD.LOG\n"
         "  --days N        only the visits of the last N days\n"
         "  shared on|off   several callers play at once, a command at a time, or one\n"
         "                  at a time; status: which, and who is playing now\n"
         "  reset           a new game in DIR, keeping its settings, texts, log and league\n"
         "  --yes           reset without asking first\n"
         "  --seed N        the world of seed N, as realmholds-newgame --seed N makes it\n";
}

std::string adminUsage() { return kSynopsis; }

std::string adminVersion() { return std::string("realmholds-admin ") + REALM_VERSION + "\n"; }

}  // namespace realm::admin
