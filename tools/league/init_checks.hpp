#pragma once
#include <optional>
#include <string>
#include <string_view>

// The checks of init's answers, each as the league's own readers (or
// binkd, for what lands in its configuration) take the answer: why it
// cannot be taken, in one line, or nothing when it can.

namespace realm::league {

using Refusal = std::optional<std::string>;

// A league's or a world's tag, as the roster holds it.
Refusal whyNotTag(std::string_view answer);
// An FTN address, as the roster holds it.
Refusal whyNotAddress(std::string_view answer);
// The hub's host for binkd's node line: a host name, an IPv4 address or
// an IPv6 one in brackets, each with an optional ":port" (1 to 65535).
Refusal whyNotHost(std::string_view answer);
// binkd's session password: one word of printable ASCII without a comma
// (binkd's separator of its passwords), a quote or "#", not "-" (binkd's
// "no password"), at most 40 characters.
Refusal whyNotPassword(std::string_view answer);
// A path for a file or a directory, as binkd's configuration holds one:
// printable ASCII without spaces, quotes or "#".
Refusal whyNotPath(std::string_view answer);
// A board's name as the roster holds it, which is also binkd's sysname
// in quotes: no quote or backslash in it.
Refusal whyNotBoard(std::string_view answer);
// A text binkd's configuration holds in quotes (the sysop's name, the
// board's location): 1 to 60 characters, no control character, quote or
// backslash.
Refusal whyNotQuotedText(std::string_view answer);
// The league's name on the roster: at most 40 characters of code page 437.
Refusal whyNotLeagueName(std::string_view answer);
// "yes" or "no" (or "y", "n", in any case).
Refusal whyNotYesNo(std::string_view answer);
bool isYes(std::string_view answer);

}  // namespace realm::league
