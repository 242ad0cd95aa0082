// Any bytes from a telnet client, split over reads anywhere: the filter
// never crashes, its replies are well-formed commands, and data escaped for
// sending comes back as it was.
#include <cstdlib>

#include "door/line/telnet_filter.hpp"

using namespace realm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TelnetFilter filter;
  (void)filter.openingNegotiation();
  // The first byte chooses where the reads are cut.
  std::size_t step = 1 + data[0] % 7;
  std::string all(reinterpret_cast<const char*>(data + 1), size - 1);
  std::size_t dataBytes = 0;
  for (std::size_t at = 0; at < all.size(); at += step) {
    TelnetInput in = filter.receive(std::string_view(all).substr(at, step));
    dataBytes += in.data.size();
    if (in.reply.size() % 3 != 0) std::abort();
    for (std::size_t i = 0; i < in.reply.size(); i += 3)
      if (static_cast<std::uint8_t>(in.reply[i]) != telnet::kIac) std::abort();
  }
  if (dataBytes > all.size()) std::abort();
  std::string escaped = TelnetFilter::escapeOutput(all);
  TelnetFilter back;
  // Escaped data comes back whole, but for the telnet line ends CR LF and
  // CR NUL, which arrive as one carriage return.
  if (back.receive(escaped).data != CarriageReturnFolder().fold(all)) std::abort();
  return 0;
}
