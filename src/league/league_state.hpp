#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "league/packet.hpp"

// The league as this board knows it, in the game directory beside the
// world (LEAGUE.DAT, JSON): for every world the sequence number of the last
// of its packets applied here and its latest report, kept as the report's
// body text. The outbox (LEAGUE.OUT) holds this world's packets written by
// the turn and by visits and not yet sent, and the next sequence number.
// Both change only in commits of the game directory.

namespace realm::league {

inline constexpr std::size_t kMaxStateBytes = 32 * 1024 * 1024;
inline constexpr std::size_t kMaxOutboxBytes = 32 * 1024 * 1024;

struct WorldEntry {
  long long sequence = 0;           // the last packet applied, 0 for none
  std::string reportText;           // the last report's body text, empty for none
  std::optional<PacketBody> report;  // that report, read
};

struct LeagueState {
  std::map<std::string, WorldEntry> worlds;
};

struct Outbox {
  long long next = 1;
  std::vector<std::string> pending;  // body texts, oldest first
};

LeagueState parseLeagueState(std::string_view text, const std::string& name);
std::string leagueStateText(const LeagueState& state);
Outbox parseOutbox(std::string_view text, const std::string& name);
std::string outboxText(const Outbox& outbox);

// Read from `text` when given, else empty ones.
LeagueState leagueStateOf(const std::optional<std::string>& text, const std::string& name);
Outbox outboxOf(const std::optional<std::string>& text, const std::string& name);

}  // namespace realm::league
