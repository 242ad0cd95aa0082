#include "play/bulletins.hpp"

#include <optional>
#include <utility>

#include "departments/civil/world_status.hpp"
#include "league/league_table.hpp"
#include "league/world_report.hpp"
#include "platform/line/ansi_colour.hpp"
#include "platform/signals/hangup_signal.hpp"
#include "platform/files/directory_owner.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"
#include "world/game_lock.hpp"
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
  // What goes before the lines, and after.
  std::string start() const { return ansi ? "\x1b[0m\x1b[2J\x1b[H" : ""; }
  std::string end() const { return ansi ? "\x1b[0m" : ""; }
  std::string finish() { return start() + text + end(); }
  // The text made since the last take.
  std::string take() { return std::exchange(text, {}); }
};

void writeWhole(const std::filesystem::path& path, const std::string& bytes) {
  replaceFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// A file written beside its name as it is made, a block at a time, and
// renamed into place whole by publish(); one never published is removed.
class StagedText {
 public:
  explicit StagedText(const std::filesystem::path& path)
      : path_(path), name_(path.filename().string()), file_(temporaryOf(path), name_, path) {}
  StagedText(const StagedText&) = delete;
  StagedText& operator=(const StagedText&) = delete;
  ~StagedText() {
    if (!published_) file_.discard();
  }

  void add(std::string_view text) {
    pending_ += text;
    if (pending_.size() >= kBlockBytes) flush();
  }
  // Flushed to disk, ready to be published.
  void finish() {
    flush();
    file_.finish();
  }
  void publish() {
    renameEntry(file_.path(), path_, name_);
    published_ = true;
    syncDirectory(path_.parent_path(), name_);
  }

 private:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  static std::filesystem::path temporaryOf(std::filesystem::path path) { return path += ".new"; }
  void flush() {
    file_.append({reinterpret_cast<const std::uint8_t*>(pending_.data()), pending_.size()});
    pending_.clear();
  }

  std::filesystem::path path_;
  std::string name_;
  NewFile file_;
  std::string pending_;
  bool published_ = false;
};

// The news bulletin's first lines, before the month's news.
BulletinWriter newsHeading(const GameState& state, bool ansi) {
  BulletinWriter out{ansi, {}};
  out.line("Realmholds news of " + state.gameDate, kTitleColour);
  out.line("", kTextColour);
  return out;
}

// The news bulletin's text for one line of the news.
std::string newsBulletinLine(BulletinWriter& out, std::string_view line) {
  out.line(line, kTextColour);
  return out.take();
}

// The news bulletin's last lines, after the month's news.
std::string newsBulletinEnd(BulletinWriter& out, bool anyNews) {
  if (!anyNews) out.line("No news yet this month.", kTextColour);
  return out.take() + out.end();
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
  BulletinWriter out = newsHeading(state, ansi);
  std::string text = out.start() + out.take();
  for (const std::string& line : news) text += newsBulletinLine(out, line);
  return text + newsBulletinEnd(out, !news.empty());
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
  const PageTime made{clock.today(), clock.now()};
  // The bulletins and the world page are written as one: a hang-up's
  // deadline waits for them all, so the BBS never shows this month's news
  // beside last month's status.
  const FileWriteSection writing;
  std::error_code error;
  makeDirectories(directory, error);
  if (error) throw RuntimeError(error.value(), directory.string());
  // This month's news, read a block at a time and written as it is read
  // into the two news bulletins and the world page, so that none of them
  // is held in memory whole. They are staged first: a paper that cannot
  // be read leaves every bulletin as it was.
  StagedText text(directory / kNewsBulletinText), ansiText(directory / kNewsBulletinAnsi),
      page(directory / kWorldPageFile);
  BulletinWriter plain = newsHeading(state, false), coloured = newsHeading(state, true);
  text.add(plain.start() + plain.take());
  ansiText.add(coloured.start() + coloured.take());
  page.add(worldPageStart(state, site, made));
  bool anyNews = false;
  forEachNewsLineFromMonth(state, kThisYearFile, state.world.month(), [&](const std::string& line) {
    text.add(newsBulletinLine(plain, line));
    ansiText.add(newsBulletinLine(coloured, line));
    page.add(worldPageNewsLine(line, !anyNews));
    anyNews = true;
  });
  text.add(newsBulletinEnd(plain, anyNews));
  ansiText.add(newsBulletinEnd(coloured, anyNews));
  page.add(worldPageEnd(anyNews, standings ? &*standings : nullptr));
  for (StagedText* file : {&text, &ansiText, &page}) file->finish();
  writeWhole(directory / kStatusBulletinText, statusBulletin(state, false, leagueLines));
  writeWhole(directory / kStatusBulletinAnsi, statusBulletin(state, true, leagueLines));
  for (StagedText* file : {&text, &ansiText, &page}) file->publish();
}

bool runBulletins(const std::filesystem::path& directory, const BbsSite& site, Clock& clock, std::string& busy,
                  const league::LeagueBoard* league) {
  std::optional<VisitLock> lock = takeGameLockBesideVisits(".", clock, kBesideVisitsWaitMs);
  if (!lock) {
    busy = kBulletinsBusy;
    return false;
  }
  GameState state;
  writeBulletins(state, directory, site, clock, league);
  return true;
}

}  // namespace realm
