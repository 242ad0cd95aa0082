/*
 * Turns FTN addresses into text and back. The parser works along one string_view: takeNumber and
 * takeChar check its front and cut off what they accept, so the calls must follow the order zone,
 * net, node, point.
 */
#include "league/ftn_address.hpp"

#include <charconv>

namespace realm::league {

std::string FtnAddress::text() const {
  std::string out = std::to_string(zone) + ":" + std::to_string(net) + "/" + std::to_string(node);
  // Point 0 is left out, so 2:280/464 and 2:280/464.0 parse to equal addresses and both print as
  // the former.
  if (point != 0) out += "." + std::to_string(point);
  return out;
}

namespace {

// A number 0..65535 at the front of `text`, which moves past it.
std::optional<int> takeNumber(std::string_view& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads a minus sign, so negatives are refused here; a number too large for an int
  // comes back as an error.
  if (error != std::errc() || end == text.data() || value < 0 || value > 65535) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

bool takeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<FtnAddress> parseFtnAddress(std::string_view text) {
  if (const std::size_t at = text.find('@'); at != std::string_view::npos) text = text.substr(0, at);
  FtnAddress address;
  std::optional<int> zone = takeNumber(text);
  if (!zone || *zone < 1 || !takeChar(text, ':')) return std::nullopt;
  std::optional<int> net = takeNumber(text);
  if (!net || !takeChar(text, '/')) return std::nullopt;
  std::optional<int> node = takeNumber(text);
  if (!node) return std::nullopt;
  address.zone = *zone;
  address.net = *net;
  address.node = *node;
  if (takeChar(text, '.')) {
    std::optional<int> point = takeNumber(text);
    if (!point) return std::nullopt;
    address.point = *point;
  }
  // Leftovers such as the x in 1:2/3x refuse the whole address.
  if (!text.empty()) return std::nullopt;
  return address;
}

}  // namespace realm::league
