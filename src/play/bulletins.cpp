#include "play/bulletins.hpp"

#include <optional>

#include "departments/civil/world_status.hpp"
#include "league/league_table.hpp"
#include "league/world_report.hpp"
#include "platform/line/ansi_colour.hpp"
#include "platform/signals/hangup_signal.hpp"
#include "platform/files/directory_owner.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"
#include "platform/files/visit_lock.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {

namespace {

// Colours of the ANSI bulletins (PC colours 0..15).
constexpr int kTitleColour = 14;
constexpr int kTextColour = 7;
constexpr int kHeadingColour = 11;
constexpr int kRuleColour = 3;
constexpr int kTableColour = 10;

struct BulletinWriter {
  bool ansi;
  std::string text;

  void line(std::string_view content, int colour) {
    if (ansi) text += ansiForeground(colour);
    text += content;
    text += "\r\n";
  }
  std::string finish() {
    if (ansi) text = "\x1b[0m\x1b[2J\x1b[H" + text + "\x1b[0m";
    return text;
  }
};

void writeWhole(const std::filesystem::path& path, const std::string& bytes) {
  replaceFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace

std::string statusBulletin(const GameState& state, bool ansi, const std::vector<std::string>& leagueLines) {
  BulletinWriter out{ansi, {}};
  std::vector<std::string> figures = worldStatusLines(state);
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const std::string& text = figures[i];
    int colour = kTextColour;
    if (i == 0) colour = kTitleColour;
    else if (text.starts_with("**") || text.starts_with("  Commodity")) colour = kHeadingColour;
    else if (text.starts_with("  ===")) colour = kRuleColour;
    else if (i > 4) colour = kTableColour;
    out.line(text, colour);
  }
  out.line("", kTextColour);
  std::vector<std::string> nations = nationListLines(state);
  for (std::size_t i = 0; i < nations.size(); ++i)
    out.line(nations[i], i == 0 ? kHeadingColour : i == 1 ? kRuleColour : kTableColour);
  if (!leagueLines.empty()) out.line("", kTextColour);
  for (std::size_t i = 0; i < leagueLines.size(); ++i)
    out.line(leagueLines[i], i == 0 ? kTitleColour : i == 1 ? kTextColour : i == 2 ? kHeadingColour : kTableColour);
  return out.finish();
}

std::string newsBulletin(const GameState& state, const std::vector<std::string>& news, bool ansi) {
  BulletinWriter out{ansi, {}};
  out.line("Realmholds news of " + state.gameDate, kTitleColour);
  out.line("", kTextColour);
  if (news.empty()) out.line("No news yet this month.", kTextColour);
  for (const std::string& line : news) out.line(line, kTextColour);
  return out.finish();
}

void writeBulletins(GameState& state, const std::filesystem::path& directory, const BbsSite& site, Clock& clock,
                    const league::LeagueBoard* league) {
  loadWorld(state);
  std::optional<league::Standings> standings;
  std::vector<std::string> leagueLines;
  if (league) {
    standings = league::leagueStandings(*league, league::pendingLeagueState(state));
    leagueLines = league::standingsTopLines(*standings);
  }
  refreshGameDate(state);
  // This month's news only, read a block at a time.
  std::vector<std::string> news = readNewsFromMonth(state, kThisYearFile, state.world.month());
  // The bulletins and the world page are written as one: a hang-up's
  // deadline waits for them all, so the BBS never shows this month's news
  // beside last month's status.
  const FileWriteSection writing;
  std::error_code error;
  makeDirectories(directory, error);
  if (error) throw RuntimeError(error.value(), directory.string());
  writeWhole(directory / kStatusBulletinText, statusBulletin(state, false, leagueLines));
  writeWhole(directory / kStatusBulletinAnsi, statusBulletin(state, true, leagueLines));
  writeWhole(directory / kNewsBulletinText, newsBulletin(state, news, false));
  writeWhole(directory / kNewsBulletinAnsi, newsBulletin(state, news, true));
  const PageTime made{clock.today(), clock.now()};
  writeWhole(directory / kWorldPageFile, worldPage(state, news, site, made, standings ? &*standings : nullptr));
}

bool runBulletins(const std::filesystem::path& directory, const BbsSite& site, Clock& clock, std::string& busy,
                  const league::LeagueBoard* league) {
  std::optional<VisitLock> lock = VisitLock::tryAcquire(".");
  if (!lock) {
    busy = kBulletinsBusy;
    return false;
  }
  GameState state;
  writeBulletins(state, directory, site, clock, league);
  return true;
}

}  // namespace realm
