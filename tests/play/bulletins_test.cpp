#include "play/bulletins.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>

#include "console/console.hpp"
#include "console/game.hpp"
#include "departments/civil/world_status.hpp"
#include "newgame/new_game.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/visit_lock.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"
#include "support/script_terminal.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Maps file names to whole contents, so comparing two maps catches an added, removed or altered
// file. Subdirectories are skipped, not searched.
std::map<std::string, std::string> directoryFiles(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = fileText(entry.path());
  return files;
}

// Splits at CR LF and fails the test if anything follows the last one. For "a\r\nb\r\n" the start
// moves 0, 3, 6 and ends at the size, 6; without the final CR LF it would stop at 3.
std::vector<std::string> crLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the last line has no CR LF";
  return lines;
}

// The text without its ANSI sequences.
std::string withoutAnsi(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\x1b') {
      plain += text[i];
      continue;
    }
    ++i;  // '['
    while (i + 1 < text.size() && !std::isalpha(static_cast<unsigned char>(text[i + 1]))) ++i;
    // The loop stopped one short of the letter. This step lands on it and the for loop's own
    // increment passes it, so "\x1b[01;33m" adds nothing to the plain text.
    ++i;  // the final letter
  }
  return plain;
}

struct NewGame : ::testing::Test {
  testing::TempDir game;
  testing::TempDir out;
  GameState state;
  const BbsSite site{"Night Owl", ""};
  testing::FakeClock madeAt;
  void SetUp() override {
    writeNewGame(game.path(), 1234);
    // Only the directory is set here; a test that reads the world's month or date itself must call
    // loadWorld first.
    state.directory = game.path();
  }
};

TEST_F(NewGame, TheStatusBulletinHoldsTheFiguresOfTheWorldStatusCommand) {
  writeBulletins(state, out.path(), site, madeAt);
  // What the W command shows a caller who answers Y to the nation list.
  testing::ScriptTerminal terminal("Y");
  Console console(terminal);
  testing::ScriptedRandom random;
  testing::FakeClock clock;
  // A second state loaded from the same directory, so the expected figures come from the game
  // files and not from anything writeBulletins left in the fixture's state.
  GameState shown;
  shown.directory = game.path();
  loadWorld(shown);
  refreshGameDate(shown);
  shown.playerNation = 1;
  Game command{shown, console, random, clock};
  showWorldStatus(command);
  std::vector<std::string> expected = terminal.lines();
  if (!expected.empty() && expected.back().empty()) expected.pop_back();
  // The bulletin has an empty line where the caller was asked.
  for (std::string& line : expected)
    if (line == "See nation list? Yes") line.clear();

  std::vector<std::string> bulletin = crLfLines(fileText(out.path() / kStatusBulletinText));
  EXPECT_EQ(bulletin, expected);
  // 36 lines in all; the last 20 are the nations, one line each.
  ASSERT_EQ(bulletin.size(), 4u + 3u + 6u + 1u + 2u + 20u);
  EXPECT_EQ(bulletin[0], "World status as of " + shown.gameDate);
  // A new world: every nation holds four regions (the column ends 10 after the label).
  for (int n = 1; n <= kNations; ++n) {
    // Nation 1 is at index 16 and nation 20 at 35, the last line. The region count is
    // right-aligned in the ten columns before the final 21, so it is found by counting back from
    // the line's end.
    const std::string& line = bulletin[static_cast<std::size_t>(15 + n)];
    EXPECT_EQ(line.substr(0, line.size() - 21).substr(line.size() - 21 - 10), "         4") << line;
  }
}

TEST_F(NewGame, TheAnsiBulletinsAreThePlainOnesInColour) {
  writeBulletins(state, out.path(), site, madeAt);
  for (auto [plainName, ansiName] : {std::pair{kStatusBulletinText, kStatusBulletinAnsi},
                                     std::pair{kNewsBulletinText, kNewsBulletinAnsi}}) {
    SCOPED_TRACE(ansiName);
    std::string plain = fileText(out.path() / plainName);
    std::string ansi = fileText(out.path() / ansiName);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    // Stripping the colours must give the plain file byte for byte, so the two versions cannot
    // drift apart in wording or spacing.
    EXPECT_EQ(withoutAnsi(ansi), plain);
    // Cleared screen and the title in bright yellow first; colours reset at the end.
    EXPECT_TRUE(ansi.starts_with("\x1b[0m\x1b[2J\x1b[H\x1b[01;33m")) << ansi.substr(0, 20);
    EXPECT_TRUE(ansi.ends_with("\r\n\x1b[0m"));
  }
}

TEST_F(NewGame, TheNewsBulletinHoldsThisMonthsNewsOnly) {
  loadWorld(state);
  refreshGameDate(state);
  const int month = state.world.month();
  ASSERT_GE(month, 1);
  // The test moves on to month + 1 below, which must still be a month of the same year.
  ASSERT_LE(month, 11);
  // This month's news, then (as a later day would) the next month's.
  writeNews(state, "Rain falls on the capital.");
  writeNews(state, "Markets are calm.");
  EXPECT_EQ(crLfLines(newsBulletin(state, readNewsFromMonth(state, kThisYearFile, month), false)),
            (std::vector<std::string>{"Realmholds news of " + state.gameDate, "", "Rain falls on the capital.",
                                      "Markets are calm."}));
  // A month whose heading is not in the paper yet has no news.
  state.world.setMonth(month + 1);
  refreshGameDate(state);
  EXPECT_EQ(crLfLines(newsBulletin(state, readNewsFromMonth(state, kThisYearFile, month + 1), false)),
            (std::vector<std::string>{"Realmholds news of " + state.gameDate, "", "No news yet this month."}));
}

// The news bulletins and the world page are written as the paper is read,
// a block at a time: a month of many blocks' news gives the same files as
// the whole month made at once, with no staged file left beside them.
TEST_F(NewGame, ALongMonthsNewsIsWrittenWholeAsReadInBlocks) {
  loadWorld(state);
  refreshGameDate(state);
  for (int i = 0; i < 1500; ++i) writeNews(state, "Story " + std::to_string(i) + " of a month full of news.");
  saveWorld(state);
  const std::vector<std::string> news = readNewsFromMonth(state, kThisYearFile, state.world.month());
  ASSERT_EQ(news.size(), 1500u);
  writeBulletins(state, out.path(), site, madeAt);
  EXPECT_EQ(fileText(out.path() / kNewsBulletinText), newsBulletin(state, news, false));
  EXPECT_EQ(fileText(out.path() / kNewsBulletinAnsi), newsBulletin(state, news, true));
  EXPECT_EQ(fileText(out.path() / kWorldPageFile),
            worldPage(state, news, site, PageTime{madeAt.today(), madeAt.now()}));
  EXPECT_EQ(directoryFiles(out.path()).size(), 5u);
}

// A paper that cannot be read stops the run before any bulletin is
// written: the BBS goes on showing the last set whole.
TEST_F(NewGame, AMissingPaperWritesNoBulletin) {
  std::filesystem::remove(game.path() / kThisYearFile);
  EXPECT_THROW(writeBulletins(state, out.path(), site, madeAt), RuntimeError);
  EXPECT_TRUE(directoryFiles(out.path()).empty());
}

TEST_F(NewGame, WritingTheBulletinsChangesNoGameFile) {
  const std::map<std::string, std::string> before = directoryFiles(game.path());
  // Neither "made" nor "here" exists yet, so this also shows that missing parent directories are
  // created.
  writeBulletins(state, out.path() / "made" / "here", site, madeAt);
  EXPECT_EQ(directoryFiles(game.path()), before);
  std::map<std::string, std::string> written = directoryFiles(out.path() / "made" / "here");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : written) names.push_back(name);
  // The map sorts names by byte value, which puts the lower-case page after the capitals.
  EXPECT_EQ(names, (std::vector<std::string>{"REALMNWS.ANS", "REALMNWS.TXT", "REALMST.ANS", "REALMST.TXT", "realmholds.html"}));
}

// A file where the bulletins' directory should be stops the run with the
// directory's name, and no bulletin is written beside it.
TEST_F(NewGame, AFileInTheWayOfTheDirectoryIsARunTimeError) {
  std::ofstream(out.path() / "made") << "x";
  const std::filesystem::path directory = out.path() / "made" / "here";
  try {
    writeBulletins(state, directory, site, madeAt);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ENOTDIR);
    EXPECT_EQ(error.where(), directory.string());
  }
  EXPECT_EQ(directoryFiles(out.path()), (std::map<std::string, std::string>{{"made", "x"}}));
}

TEST_F(NewGame, TheWorldPageNamesTheBbsAndTheClocksTime) {
  // One-digit month and day show the zero padding, and the second, 1, must not appear in the
  // page's time.
  madeAt.date = {2027, 1, 2};
  madeAt.time = {23, 59, 1, 0};
  writeBulletins(state, out.path(), site, madeAt);
  const std::string page = fileText(out.path() / kWorldPageFile);
  EXPECT_NE(page.find("<p class=\"bbs\">A door game of world politics on Night Owl</p>"), std::string::npos);
  EXPECT_NE(page.find("<time datetime=\"2027-01-02T23:59\">2027-01-02 23:59</time>"), std::string::npos);
}

TEST_F(NewGame, ABusyGameWritesNoBulletin) {
  const std::filesystem::path before = std::filesystem::current_path();
  // runBulletins takes no game directory; it works on the current one, where the visit lock is
  // then held.
  std::filesystem::current_path(game.path());
  std::optional<VisitLock> visit = VisitLock::tryAcquire(".");
  ASSERT_TRUE(visit.has_value());
  std::string busy;
  EXPECT_FALSE(runBulletins(out.path(), site, madeAt, busy));
  EXPECT_EQ(busy, kBulletinsBusy);
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
  // Releasing the lock is the only change before the second run, so the lock alone explains the
  // refusal.
  visit.reset();
  busy.clear();
  EXPECT_TRUE(runBulletins(out.path(), site, madeAt, busy));
  EXPECT_EQ(busy, "");
  EXPECT_TRUE(std::filesystem::exists(out.path() / kStatusBulletinText));
  std::filesystem::current_path(before);
}

TEST(Bulletins, AMissingWorldIsARunTimeError) {
  testing::TempDir empty;
  GameState state;
  state.directory = empty.path();
  testing::FakeClock clock;
  EXPECT_THROW(writeBulletins(state, empty.path() / "out", {}, clock), RuntimeError);
  // The failure must come before the output directory is made, leaving nothing behind.
  EXPECT_FALSE(std::filesystem::exists(empty.path() / "out"));
}

}  // namespace
}  // namespace realm
