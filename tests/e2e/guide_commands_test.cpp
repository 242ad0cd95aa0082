// The sysop's guide, run as written. The command blocks the guide's pages
// mark are taken from the pages themselves and run against this build
// installed for /usr/local, each board's /var, /etc and /backup standing in
// a scratch directory of its own: the sudo lines with sudo's secure_path,
// the cron lines with cron's PATH, both in a bare environment, so a line
// that names a program cron or sudo cannot find fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "guide_pages.hpp"
#include "league_boards.hpp"
#include "support/caller_line.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

// One board as the guide sets it up: `root` stands for its /.
struct GuideBoard {
  std::string tag;
  std::string address;
  std::filesystem::path root;
  std::filesystem::path game() const { return root / "var" / "games" / "realmholds"; }
  std::filesystem::path spool() const { return root / "var" / "spool" / "realmholds"; }
};

class GuideRun {
 public:
  GuideRun() {
    stage_ = dir_.path() / "stage";
    EXPECT_TRUE(installedForTheGuide(stage_));
    std::filesystem::create_directories(dir_.path() / "elsewhere");
  }

  // `text` of the guide with the board's paths and the installed ones.
  std::string onBoard(const GuideBoard& board, std::string text) const {
    text = replacedAll(text, "/usr/local/", (stage_ / "usr" / "local").string() + "/");
    for (const char* top : {"/var/", "/etc/", "/backup/"}) text = replacedAll(text, top, board.root.string() + top);
    return replacedAll(text, "hub.example.org", "127.0.0.1:" + std::to_string(hub_.port()));
  }

  // A sudo line, as sudo runs it: secure_path, a directory of no meaning.
  void sudoLine(const GuideBoard& board, const std::string& line) {
    const testing::ProgramRun run = runBare(onBoard(board, withoutSudo(line)), kSudoPath, dir_.path() / "elsewhere");
    EXPECT_EQ(run.status, 0) << board.tag << ": " << line << "\n" << testing::describe(run);
    output_ = run.output;
  }
  void sudoBlock(const GuideBoard& board, const std::vector<std::string>& lines) {
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) sudoLine(board, line);
  }

  // A cron.d line, as cron runs it: cron's PATH, in the account's home.
  testing::ChildSetup cronJob(const GuideBoard& board, const std::string& line) const {
    return bareShell(onBoard(board, cronCommand(line)), kCronPath, dir_.path() / "elsewhere");
  }
  void cronLine(const GuideBoard& board, const std::string& line) {
    const testing::ChildSetup job = cronJob(board, line);
    const testing::ProgramRun run = testing::runProgram(job.arguments, {}, testing::kStepMs, job.directory);
    EXPECT_EQ(run.status, 0) << board.tag << ": " << line << "\n" << testing::describe(run);
  }

  // The guide's league set-up on `board`: the game, the spool, the key
  // (its public half is returned), binkd's configuration and LEAGUE.CFG.
  std::string joinLeague(const GuideBoard& board) {
    sudoBlock(board, markedBlock("installing.md", "sudo"));
    const std::vector<std::vector<std::string>> sudo = markedBlocks("leagues.md", "sudo");
    EXPECT_EQ(sudo.size(), 3u) << "the spool, the key, the check and the help";
    if (sudo.size() != 3) return "";
    sudoBlock(board, sudo[0]);
    sudoBlock(board, sudo[1]);
    const std::string key = output_.substr(0, 64);

    std::string binkd = joined(markedBlock("leagues.md", "binkd.conf"));
    std::string settings = joined(markedBlock("leagues.md", "LEAGUE.CFG"));
    if (board.tag == "ONE") {
      // The hub's own world, as the guide's hub section says: its address
      // and tag, and its members' lines where a member has its hub's.
      binkd = replacedAll(binkd, "address 21:1/2@fidonet", "address 21:1/1@fidonet");
      const std::size_t link = binkd.find("node 21:1/1@fidonet");
      EXPECT_NE(link, std::string::npos) << binkd;
      if (link != std::string::npos) binkd = binkd.substr(0, link) + joined(markedBlock("leagues.md", "hub binkd.conf"));
      settings = replacedAll(settings, "\"world\": \"TWO\"", "\"world\": \"ONE\"");
    }
    std::filesystem::create_directories(board.root / "etc" / "binkd");
    placeFile(board.root / "etc" / "binkd" / "realmholds.conf", onBoard(board, binkd));
    placeFile(board.game() / "LEAGUE.CFG", onBoard(board, settings));
    return key;
  }

  // The guide's roster with the worlds' keys, in `boards`' order, where it
  // has "...".
  void installRoster(const std::vector<GuideBoard>& boards, const std::vector<std::string>& keys) {
    std::string roster = joined(markedBlock("leagues.md", "roster.json"));
    for (const std::string& key : keys) {
      const std::size_t at = roster.find("\"key\": \"...\"");
      ASSERT_NE(at, std::string::npos) << roster;
      roster.replace(at, 12, "\"key\": \"" + key + "\"");
    }
    for (const GuideBoard& board : boards) placeFile(board.game() / "roster.json", roster);
  }

  // The member's binkd line, answered by the hub's binkd as inetd would hand
  // it the call.
  void pollLine(const GuideBoard& member, const GuideBoard& hub, const std::string& line) {
    testing::Child poll(cronJob(member, line));
    const int call = hub_.accept(testing::kStepMs);
    ASSERT_GE(call, 0) << line << ": binkd never called\n" << poll.describe();
    testing::Child answer({.arguments = {"binkd", "-i", (hub.root / "etc" / "binkd" / "realmholds.conf").string()},
                           .directory = hub.root,
                           .descriptors = {{0, call}, {1, call}}});
    ::close(call);
    EXPECT_TRUE(poll.endWithin(testing::kStepMs).exitedWith(0)) << line << "\n" << poll.describe();
    EXPECT_TRUE(answer.endWithin(testing::kStepMs).exitedWith(0)) << answer.describe();
  }

  const std::filesystem::path& root() const { return dir_.path(); }

 private:
  testing::TempDir dir_;
  std::filesystem::path stage_;
  testing::Listener hub_;
  std::string output_;
};

TEST(GuideAsWritten, ALeagueHubAndMemberRunOnTheGuidesOwnLines) {
  if (!testing::programFound("binkd")) GTEST_SKIP() << "binkd is not installed";
  GuideRun guide;
  const GuideBoard hub{"ONE", "21:1/1", guide.root() / "ONE"};
  const GuideBoard member{"TWO", "21:1/2", guide.root() / "TWO"};
  std::vector<std::string> keys;
  for (const GuideBoard& board : {hub, member}) keys.push_back(guide.joinLeague(board));
  guide.installRoster({hub, member}, keys);
  // The check of both files, and the league menu's help.
  for (const GuideBoard& board : {hub, member}) guide.sudoBlock(board, markedBlocks("leagues.md", "sudo").at(2));
  EXPECT_TRUE(std::filesystem::exists(member.game() / "HELPLC"));

  // A month's report waits in the member's outbox; its cron lines send it,
  // poll the hub and toss; the hub's forward and toss it.
  writeOutbox(member.game(), member.tag, 1, 1, hub.tag);
  const std::vector<std::string> memberCron = markedBlock("leagues.md", "cron.d");
  ASSERT_EQ(memberCron.size(), 3u);
  guide.cronLine(member, memberCron[0]);
  guide.pollLine(member, hub, memberCron[1]);
  guide.cronLine(member, memberCron[2]);
  EXPECT_FALSE(std::filesystem::is_empty(hub.spool() / "inbound")) << "the member's packet never reached the hub";
  for (const std::string& line : markedBlock("leagues.md", "hub cron.d")) guide.cronLine(hub, line);
  EXPECT_NE(fileText(hub.game() / "LEAGUE.DAT").find("\"TWO\""), std::string::npos)
      << "the hub's toss took nothing of TWO's\n" << fileText(hub.spool() / "league" / "league.log");
}

TEST(GuideAsWritten, TheBulletinsCronLineAndTheBackupRunAsWritten) {
  GuideRun guide;
  const GuideBoard board{"TWO", "21:1/2", guide.root() / "TWO"};
  guide.joinLeague(board);

  const std::vector<std::string> bulletins = markedBlock("keeping.md", "cron.d");
  ASSERT_EQ(bulletins.size(), 1u);
  guide.cronLine(board, bulletins[0]);
  for (const char* bulletin : {"REALMST.TXT", "REALMNWS.ANS", "realmholds.html"})
    EXPECT_TRUE(std::filesystem::exists(board.game() / "bulletins" / bulletin)) << bulletin;

  // The backup takes the game with its settings and the league's files, and
  // the league's spool.
  std::filesystem::create_directories(board.root / "backup");
  placeFile(board.spool() / "league" / "league.log", "a line\n");
  for (const std::string& line : markedBlock("keeping.md", "shell")) {
    const testing::ProgramRun run = runBare(guide.onBoard(board, line), kCronPath, guide.root());
    EXPECT_EQ(run.status, 0) << line << "\n" << testing::describe(run);
  }
  const testing::ProgramRun game =
      testing::runProgram({"tar", "-tzf", (board.root / "backup" / "realmholds-game.tar.gz").string()});
  for (const char* kept : {"./NATIONS.RLM", "./REALMHLD.JNL", "./LEAGUE.CFG", "./league.key", "./HELPB"})
    EXPECT_NE(game.output.find(std::string(kept) + "\n"), std::string::npos) << kept << "\n" << game.output;
  const testing::ProgramRun spool =
      testing::runProgram({"tar", "-tzf", (board.root / "backup" / "realmholds-spool.tar.gz").string()});
  EXPECT_NE(spool.output.find("league/league.log\n"), std::string::npos) << spool.output;
}

// The non-comment lines of `text`; with `commented`, those commented out
// instead, without their "#".
std::vector<std::string> settingLines(const std::string& text, bool commented = false) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    if (!commented && line[0] != '#') lines.push_back(line);
    if (commented && line.size() > 1 && line[0] == '#' && line[1] != ' ') lines.push_back(line.substr(1));
  }
  return lines;
}

// The lines of the page's EXAMPLES that start with `start`, as man shows
// them (groff's \- is a -).
std::vector<std::string> manExampleLines(const std::filesystem::path& page, const std::string& start) {
  std::vector<std::string> lines;
  std::istringstream in(replacedAll(fileText(page), "\\-", "-"));
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(start)) lines.push_back(line);
  return lines;
}

TEST(GuideAsWritten, TheLeagueExampleIsTheSameInTheGuideTheManualAndTheInstalledExamples) {
  testing::TempDir dir;
  ASSERT_TRUE(installedForTheGuide(dir.path()));
  const std::filesystem::path examples = dir.path() / "usr/local/share/realmholds/examples";

  EXPECT_EQ(markedBlock("leagues.md", "binkd.conf"), settingLines(fileText(examples / "realmholds-binkd.conf")));
  const std::string cron = fileText(examples / "realmholds-league.cron");
  const std::vector<std::string> memberLines = markedBlock("leagues.md", "cron.d");
  EXPECT_EQ(memberLines, settingLines(cron));
  EXPECT_EQ(markedBlock("leagues.md", "hub cron.d"), settingLines(cron, true));

  // The manual shows the package's paths.
  std::vector<std::string> packaged;
  for (const std::string& line : memberLines) packaged.push_back(replacedAll(line, "/usr/local/games/", "/usr/games/"));
  std::vector<std::string> manLines;
  for (const char* minute : {"15 ", "20 ", "25 "})
    for (const std::string& line : manExampleLines(REALM_SOURCE_DIR "/man/realmholds-league.6", minute))
      manLines.push_back(line);
  EXPECT_EQ(manLines, packaged);
}

}  // namespace
}  // namespace realm::e2e
