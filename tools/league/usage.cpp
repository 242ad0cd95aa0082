/*
 * Builds the two texts the program gives about itself and returns them without printing. Neither
 * looks at options or settings: the defaults named in the help are plain words, so a change to one
 * in the code, such as kDefaultKeepDays (60), has to be made here by hand as well.
 */
#include "league/usage.hpp"

namespace realm::league {

// The lines are adjacent literals joined into one string, so each needs its own \n, and a comma
// between them would break the return value. The form of `resend` shown here is also the command
// that status prints for a stalled world, so the two must change together.
std::string leagueUsage() {
  return "usage: realmholds-league send | toss | hub | status [OPTION...]\n"
         "       realmholds-league resend WORLD SEQUENCE [OPTION...]\n"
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
         "  resend WORLD SEQUENCE\n"
         "                send the kept copies of WORLD's packets from SEQUENCE on\n"
         "                again: at the hub to every member, at WORLD's board to the hub\n"
         "  status        the league table on standard output, and the worlds stalled\n"
         "                by a missing packet with the command that mends each\n"
         "\n"
         "Options:\n"
         "  --wait=SECONDS  how long send and toss wait while a visit plays (default 10)\n"
         "  --busy-wait=SECONDS\n"
         "                  how long a run waits, once, on a node whose flow file the\n"
         "                  mailer holds (default 5)\n"
         "  --stale-busy=SECONDS\n"
         "                  a busy file older than this is removed (default 43200,\n"
         "                  as binkd's kill-old-bsy in the README's configurations)\n"
         "  --keep-days=DAYS\n"
         "                  how long sent packets are kept to be sent again (default 60)\n"
         "  --help          this text\n"
         "  --version       the program's version\n";
}

// Starting from a std::string makes each + an append; two bare literals cannot be added.
std::string leagueVersion() { return std::string("realmholds-league ") + REALM_VERSION + "\n"; }

}  // namespace realm::league
