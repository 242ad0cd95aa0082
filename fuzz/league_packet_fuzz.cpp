// Any bytes as a league packet's body, envelope or roster: the readers never
// crash and stop at their caps, and a body read, written out again, reads
// back as the same body.
#include <cstdlib>
#include <string_view>

#include "league/packet.hpp"
#include "league/roster.hpp"

using namespace realm::league;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    parseEnvelope(text, "envelope");
  } catch (const LeagueFileError&) {
  }
  try {
    parseRoster(text, "roster");
  } catch (const LeagueFileError&) {
  }
  PacketBody body;
  try {
    body = parseBody(text, "body");
  } catch (const LeagueFileError&) {
    return 0;
  }
  if (parseBody(bodyText(body), "again") != body) std::abort();
  return 0;
}
