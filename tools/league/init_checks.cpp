/*
 * Decides whether an answer can be taken and, if not, gives the reason as one line for the sysop.
 * The small helpers at the top judge the shape of hosts, ports and plain words, and the whyNot
 * functions build on them or on the roster's own parsers, so that init takes what those parsers
 * take. No state is kept between calls. Both kinds of Answers turn an empty value away before a
 * check runs, so not every check here tests for one.
 */
#include "league/init_checks.hpp"

#include <charconv>

#include "league/ftn_address.hpp"
#include "league/roster.hpp"
#include "league/roster_text.hpp"
#include "league/wire_text.hpp"

namespace realm::league {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetterOrDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Four numbers 0..255 with dots between.
bool isIpv4(std::string_view address) {
  for (int part = 0; part < 4; ++part) {
    int value = 0;
    auto [end, error] = std::from_chars(address.data(), address.data() + address.size(), value);
    const std::size_t used = static_cast<std::size_t>(end - address.data());
    // At most three characters are taken for a part, so 0001 is refused although its value is 1.
    if (error != std::errc() || used == 0 || used > 3 || value > 255) return false;
    address.remove_prefix(used);
    if (part < 3 && (address.empty() || address.front() != '.')) return false;
    if (part < 3) address.remove_prefix(1);
  }
  // Nothing may follow the fourth number: a fifth part or a closing dot is still in address here
  // and refuses it.
  return address.empty();
}

// A DNS name: labels of letters, digits and inner hyphens, its last not
// all digits (a name of numbers alone is an IPv4 address).
bool isHostName(std::string_view name) {
  if (name.empty() || name.size() > 253) return false;
  // The search starts one before the last character, to pass over a closing root dot:
  // "example.org." gives "org.". Without a dot, npos + 1 is 0 and the whole name is its last
  // label; for a name of one character, size() - 2 wraps round and the search starts at the end.
  const std::string_view last = name.substr(name.find_last_of('.', name.size() - 2) + 1);
  if (last.find_first_not_of("0123456789.") == std::string_view::npos) return isIpv4(name);
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = name.find('.', start);
    const std::string_view label = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // The empty test comes first, as front() and back() need a character; it also refuses "a..b"
    // and a leading dot.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!isLetterOrDigit(c) && c != '-') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
    // A name may end with its root's dot.
    if (start == name.size()) return true;
  }
}

// Looks at the characters alone: hex digits, colons and dots, with at least one colon. Two
// characters are the least because "::" is the shortest address.
bool isIpv6(std::string_view address) {
  if (address.size() < 2 || address.find(':') == std::string_view::npos) return false;
  for (char c : address)
    if (!isDigit(c) && !((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) && c != ':' && c != '.') return false;
  return true;
}

bool isPort(std::string_view port) {
  int value = 0;
  auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  // The number must reach the end of the text, so "24554x" is refused, and one too large for an
  // int comes back as an error.
  return !port.empty() && isDigit(port.front()) && error == std::errc() && end == port.data() + port.size() &&
         value >= 1 && value <= 65535;
}

// True for an empty text, so callers that need a word test for that first.
bool isPlainWord(std::string_view text, std::string_view alsoRefused) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 32 || byte >= 127 || c == '"' || c == '#' || alsoRefused.find(c) != std::string_view::npos)
      return false;
  }
  return true;
}

}  // namespace

Refusal whyNotTag(std::string_view answer) {
  if (isLeagueTag(answer)) return std::nullopt;
  return "a tag is 1 to 8 capital letters and digits, such as ATLAS";
}

// Passes just what parseFtnAddress parses, which lets the questions in init_plan.cpp dereference a
// second parse of a passed answer.
Refusal whyNotAddress(std::string_view answer) {
  if (parseFtnAddress(answer)) return std::nullopt;
  return "not an FTN address such as 21:1/100 (zone:net/node, or zone:net/node.point)";
}

Refusal whyNotHost(std::string_view answer) {
  std::string_view host = answer;
  std::string_view port;
  // Brackets are handled first because the address inside them has colons of its own, which the
  // search for a port below would split at.
  if (host.starts_with('[')) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return "an IPv6 address is written in brackets, such as [2001:db8::1]:24554";
    if (close + 1 < host.size()) {
      if (host[close + 1] != ':') return "not a host such as hub.example.org or hub.example.org:24554";
      port = host.substr(close + 2);
      if (!isPort(port)) return "the port after the host is a number from 1 to 65535";
    }
    if (!isIpv6(host.substr(1, close - 1))) return "not an IPv6 address in brackets, such as [2001:db8::1]";
    return std::nullopt;
  }
  // An IPv6 address without brackets is cut at its first colon: 2001:db8::1 gives the port
  // "db8::1", which is refused.
  if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
    if (!isPort(port)) return "the port after the host is a number from 1 to 65535";
  }
  if (!isHostName(host)) return "not a host such as hub.example.org or hub.example.org:24554";
  return std::nullopt;
}

// The reason is printed by whoever asked, so none of these repeats the password.
Refusal whyNotPassword(std::string_view answer) {
  if (answer.empty()) return "the session password cannot be empty";
  if (answer == "-") return "\"-\" is binkd's word for no password";
  if (answer.size() > 40) return "binkd takes a password of at most 40 characters";
  if (!isPlainWord(answer, ",")) return "a password is one word of printable ASCII without commas, quotes or #";
  return std::nullopt;
}

Refusal whyNotPath(std::string_view answer) {
  if (answer.empty()) return "a path cannot be empty";
  if (!isPlainWord(answer, "")) return "a path of printable ASCII without spaces, quotes or #, as binkd reads one";
  return std::nullopt;
}

Refusal whyNotBoard(std::string_view answer) {
  if (Refusal why = whyNotBoardName(answer)) return why;
  if (answer.find_first_of("\"\\") != std::string_view::npos)
    return "a board's name holds no quote or backslash (binkd's sysname is in quotes)";
  return std::nullopt;
}

Refusal whyNotQuotedText(std::string_view answer) {
  if (answer.empty() || answer.size() > 60) return "1 to 60 characters";
  for (char c : answer) {
    // Without the cast, a byte above 127 would be negative where char is signed and be refused as
    // a control character.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || c == '"' || c == '\\')
      return "no control character, quote or backslash (binkd holds this in quotes)";
  }
  return std::nullopt;
}

Refusal whyNotLeagueName(std::string_view answer) {
  // The limit is one more than the 40 allowed, so that a name too long shows as such instead of
  // being cut to fit.
  const std::string held = fromWireText(answer, 41);
  if (held.size() > 40) return "the league's name is at most 40 characters";
  // A name that does not come back the same from the conversion and its reverse holds something
  // the wire text cannot carry.
  if (toWireText(held) != answer)
    return "the league's name is of the characters of code page 437, without control characters";
  return std::nullopt;
}

Refusal whyNotYesNo(std::string_view answer) {
  for (const char* word : {"y", "yes", "n", "no", "Y", "YES", "Yes", "N", "NO", "No"})
    if (answer == word) return std::nullopt;
  return "answer yes or no";
}

// Reads the first letter alone, so the answer must have passed whyNotYesNo: "yard" would count as
// yes.
bool isYes(std::string_view answer) { return !answer.empty() && (answer.front() == 'y' || answer.front() == 'Y'); }

}  // namespace realm::league
