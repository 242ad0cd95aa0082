/*
 * Builds the whole configuration in memory and returns it; writing it to disk is left to the
 * caller. The lines common to every board come first, then `hub` decides the end: a member gets a
 * live node line, the hub a commented pattern to copy.
 */
#include "league/binkd_config.hpp"

namespace realm::league {

std::string binkdConfigText(const BinkdSettings& settings) {
  const std::string domain = kBinkdDomain;
  // Only wraps the text and escapes nothing, so a quote inside a value would end it early.
  const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  std::string text = "# binkd's configuration for the league, made by realmholds-league init.\n";
  const auto line = [&text](const std::string& keyword, const std::string& value) {
    text += keyword + " " + value + "\n";
  };
  // The outbound is the domain's main one: the board's own zone, as
  // LEAGUE.CFG's outbound is.
  line("domain", domain + " " + settings.outbound.string() + " " + std::to_string(settings.address.zone));
  // For 21:1/2 this gives "21:1/2@fidonet", while the domain line above ends in the zone alone,
  // 21.
  line("address", settings.address.text() + "@" + domain);
  line("sysname", quoted(settings.boardName));
  line("sysop", quoted(settings.sysop));
  line("location", quoted(settings.location));
  line("nodeinfo", "115200,TCP,BINKP");
  line("inbound", settings.inbound.string());
  line("inbound-nonsecure", settings.unsecure.string());
  line("temp-inbound", settings.temp.string());
  line("log", settings.log.string());
  line("kill-old-bsy", "43200");
  if (settings.hub) {
    text += "# The link to the league's hub; only a session with this password\n"
            "# delivers to the secure inbound.\n";
    line("node", settings.hub->address.text() + "@" + domain + " " + settings.hub->host + " " + settings.hub->password);
  } else {
    // Both lines start with "#", so binkd reads no node from them; the "-" fills the host's place.
    text += "# One line a member, its own password and no host (members call in):\n"
            "# node 21:1/2@" + domain + " - PASSWORD\n";
  }
  return text;
}

}  // namespace realm::league
