#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "league/packet.hpp"
#include "league/roster.hpp"

// The league as this board knows it, in the game directory beside the
// world (LEAGUE.DAT, JSON): for every world the sequence number of the last
// of its packets applied here and its latest report, kept as the report's
// body text. The outbox (LEAGUE.OUT) holds this world's packets written by
// the turn and by visits and not yet sent, and the next sequence number.
// Both change only in commits of the game directory.

namespace realm::league {

// The worlds LEAGUE.DAT keeps: a roster's most and a fifth more, for the
// worlds a roster replaced whole has dropped.
inline constexpr std::size_t kMaxStateWorlds = kMaxWorlds + kMaxWorlds / 5;
// A world's entry: its report's body text (at most a packet's bytes, each
// of which JSON may write as two: \" and \\) and room for the entry's
// tag, numbers and indentation.
inline constexpr std::size_t kMaxStateEntryBytes = 2 * kMaxPacketBytes + 256;
// 600 worlds of 524,544 bytes and the file's own braces: 314,726,464.
inline constexpr std::size_t kMaxStateBytes = kMaxStateWorlds * kMaxStateEntryBytes + 64;
// The outbox is written no longer than this. Reading takes a packet's
// worth more, so that an outbox an earlier version wrote past it can still
// be sent.
inline constexpr std::size_t kMaxOutboxBytes = 32 * 1024 * 1024;
inline constexpr std::size_t kMaxOutboxReadBytes = kMaxOutboxBytes + 2 * kMaxPacketBytes + 1024;
inline constexpr std::size_t kMaxOutboxPackets = 100000;

struct WorldEntry {
  long long sequence = 0;           // the last packet applied, 0 for none
  std::string reportText;           // the last report's body text, empty for none
  std::optional<PacketBody> report;  // that report, read
  // The letters of this world delivered here on the day `letterDay` (a
  // day number, league/packet.hpp), for the limit of letters a day.
  long long letterDay = 0;
  long long lettersThatDay = 0;
};

struct LeagueState {
  std::map<std::string, WorldEntry> worlds;
};

struct Outbox {
  long long next = 1;
  std::vector<std::string> pending;  // body texts, oldest first
};

// The files' texts, and the values read back from them. A text is never
// written that its reader would refuse: leagueStateText throws
// LeagueFileError for a state of more than kMaxStateWorlds worlds or
// kMaxStateBytes bytes.
LeagueState parseLeagueState(std::string_view text, const std::string& name);
std::string leagueStateText(const LeagueState& state);
Outbox parseOutbox(std::string_view text, const std::string& name);
std::string outboxText(const Outbox& outbox);
// The outbox's text, or nothing when it would be longer than
// kMaxOutboxBytes or hold more than kMaxOutboxPackets packets.
std::optional<std::string> outboxTextWithinLimits(const Outbox& outbox);

// Read from `text` when given, else empty ones.
LeagueState leagueStateOf(const std::optional<std::string>& text, const std::string& name);
Outbox outboxOf(const std::optional<std::string>& text, const std::string& name);

}  // namespace realm::league
