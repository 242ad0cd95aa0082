#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/json_document.hpp"

// What travels between the boards of a league. One packet is one file: an
// envelope holding the packet's body, a JSON text, and an Ed25519
// signature over the body's exact bytes by the key of the world it comes
// from:
//
//   {"body": "<the body's JSON text>", "signature": "<128 hex digits>"}
//
// The body is a world report or a batch of letters; each world numbers its
// packets 1, 2, 3... and a receiver applies a world's packets once, in that
// order. Texts are UTF-8 on the wire and code page 437 in the game; every
// text is cut to its width and stripped of control characters on arrival.

namespace realm::league {

inline constexpr std::size_t kMaxPacketBytes = 256 * 1024;
inline constexpr std::size_t kMaxHeadlines = 300;
inline constexpr std::size_t kMaxLetters = 300;
inline constexpr std::size_t kHeadlineWidth = 160;
inline constexpr std::size_t kNameWidth = 25;
// A letter is one waiting message of 75 characters: the sender's label and
// the text together.
inline constexpr std::size_t kLetterWidth = 75;

using Signature = std::array<std::uint8_t, 64>;

struct ReportNation {
  int number = 0;
  std::string name;
  std::optional<std::string> ruler;  // none: leaderless
  int regions = 0;
  long long worth = 0;
  long long population = 0;
  bool operator==(const ReportNation&) const = default;
};

struct WorldReport {
  int month = 1;
  int year = 0;
  std::vector<ReportNation> nations;  // at most 20
  std::vector<std::string> headlines;
  bool operator==(const WorldReport&) const = default;
};

struct Letter {
  int fromNation = 0;
  std::string fromName;
  std::string toWorld;
  int toNation = 0;
  std::string text;  // the sender's label is put before it on delivery
  bool operator==(const Letter&) const = default;
};

struct PacketBody {
  std::string league;
  std::string world;
  long long sequence = 0;
  std::string date;  // the calendar date it was written, "YYYY-MM-DD"
  std::optional<WorldReport> report;  // a report, or
  std::vector<Letter> letters;        // letters
  bool operator==(const PacketBody&) const = default;
};

// The body's JSON text (texts given in code page 437 go out as UTF-8).
std::string bodyText(const PacketBody& body);
// The body of a JSON text; LeagueFileError naming `name` and the field when
// it is no body within the caps. Texts come back as code page 437, cut and
// stripped.
PacketBody parseBody(std::string_view text, const std::string& name);

// The league, world and sequence a body claims, read before its signature
// is checked (to find the key); LeagueFileError when they are not there.
struct BodyClaim {
  std::string league;
  std::string world;
  long long sequence = 0;
};
BodyClaim claimOf(const JsonDocument& body);

struct Envelope {
  std::string body;
  Signature signature{};
};
std::string envelopeText(const Envelope& envelope);
Envelope parseEnvelope(std::string_view text, const std::string& name);

// The file name a packet travels under: "LEAGUE_WORLD_SEQUENCE.rlp".
std::string packetFileName(const std::string& league, const std::string& world, long long sequence);
// Whether a name in the inbound is one of this league's packets.
bool isPacketFileName(std::string_view name, const std::string& league);

// The days from 1970-01-01 of "YYYY-MM-DD", or nothing for another text.
std::optional<long long> dayNumber(std::string_view date);
std::string dateText(int year, int month, int day);
// "YYYY-MM-DD" of a day number.
std::string dayText(long long day);

}  // namespace realm::league
