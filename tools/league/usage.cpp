/*
 * Holds the texts main prints for --help and --version, and the usage it adds after a wrong option
 * or command. They are plain strings, so main chooses the stream: standard output when asked for,
 * standard error after a mistake.
 */
#include "league/usage.hpp"

namespace realm::league {

// Nothing ties this text to the parsing in main: the commands, the options and the default wait of
// 10 are written out in both and have to be changed together.
std::string leagueUsage() {
  return "usage: realmholds-league send | toss | hub | status [--wait=SECONDS]\n"
         "       realmholds-league keygen FILE\n"
         "       realmholds-league --help | --version\n"
         "\n"
         "Plays a Realmholds world in a league of boards over the BBS mail network.\n"
         "Run in the game directory, whose LEAGUE.CFG names the league's files.\n"
         "\n"
         "Commands:\n"
         "  keygen FILE   make this world's key pair: the secret key in FILE (new,\n"
         "                mode 600); the public key, for the roster, on standard output\n"
         "  send          sign the outbox's packets and attach them to the hub's flow file\n"
         "  toss          verify and apply the packets in the inbound, in one commit\n"
         "  hub           at the hub's board: forward each good packet to every member\n"
         "  status        the league table on standard output\n"
         "\n"
         "Options:\n"
         "  --wait=SECONDS  how long send and toss wait while a visit plays (default 10)\n"
         "  --help          this text\n"
         "  --version       the program's version\n";
}

std::string leagueVersion() { return std::string("realmholds-league ") + REALM_VERSION + "\n"; }

}  // namespace realm::league
