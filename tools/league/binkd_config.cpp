#include "binkd_config.hpp"

namespace realm::league {

std::string binkdConfigText(const BinkdSettings& settings) {
  const std::string domain = kBinkdDomain;
  // The outbound is the domain's main one: the board's own zone, as
  // LEAGUE.CFG's outbound is.
  std::string text = "# binkd's configuration for the league, made by realmholds-league init.\n"
                     "domain " + domain + " " + settings.outbound.string() + " " +
                     std::to_string(settings.address.zone) + "\n"
                     "address " + settings.address.text() + "@" + domain + "\n"
                     "sysname \"" + settings.boardName + "\"\n"
                     "sysop \"" + settings.sysop + "\"\n"
                     "location \"" + settings.location + "\"\n"
                     "nodeinfo 115200,TCP,BINKP\n"
                     "inbound " + settings.inbound.string() + "\n"
                     "inbound-nonsecure " + settings.unsecure.string() + "\n"
                     "temp-inbound " + settings.temp.string() + "\n"
                     "log " + settings.log.string() + "\n"
                     "kill-old-bsy 43200\n";
  if (settings.hub) {
    text += "# The link to the league's hub; only a session with this password\n"
            "# delivers to the secure inbound.\n"
            "node " + settings.hub->address.text() + "@" + domain + " " + settings.hub->host + " " +
            settings.hub->password + "\n";
  } else {
    text += "# One line a member, its own password and no host (members call in):\n"
            "# node 21:1/2@" + domain + " - PASSWORD\n";
  }
  return text;
}

}  // namespace realm::league
