// realmholds-league init as a sysop runs it: the questions answered a line
// each on standard input (or by a script's answers file), each wrong
// answer asked again with its reason, and the files it writes read back by
// the league's own readers, binkd and `status`.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "league/json_document.hpp"
#include "league/league_board.hpp"
#include "league/league_files.hpp"
#include "league/roster.hpp"
#include "league/signing.hpp"
#include "support/caller_line.hpp"
#include "support/directory_snapshot.hpp"
#include "support/fixture.hpp"
#include "league_program.hpp"

namespace realm::league {
namespace {

using testing::fileText;
using testing::runLeague;
using testing::writeText;

// A member's answers, in the order init asks them; "" takes the default.
enum MemberQuestion {
  kLeague, kWorld, kHub, kBoard, kSysop, kLocation, kAddress, kHubAddress, kHubHost, kPassword,
  kOutbound, kInbound, kUnsecure, kTemp, kSpool, kRoster, kSecretKey, kBinkdConfig, kMemberQuestions
};

const std::vector<std::string> kMemberAnswers = {"ATLAS", "TWO", "", "Second Sight", "", "", "21:1/2", "21:1/1",
                                                 "hub.example.org", "s3cret", "", "", "", "", "", "", "", ""};
// The hub's: no link to a hub, and its new roster's name after the roster.
const std::vector<std::string> kHubAnswers = {"ATLAS", "ONE", "yes", "Hub Hollow BBS", "Ann Sysop", "Somewhere",
                                              "21:1/1", "", "", "", "", "", "", "The Atlas League", "", ""};

std::string script(const std::vector<std::string>& answers) {
  std::string text;
  for (const std::string& answer : answers) text += answer + "\n";
  return text;
}

const std::string kSettingsText =
    "{\n  \"league\": \"ATLAS\",\n  \"world\": \"TWO\",\n  \"roster\": \"roster.json\",\n"
    "  \"secretKey\": \"league.key\",\n  \"inbound\": \"mail/inbound\",\n  \"outbound\": \"mail/outbound\",\n"
    "  \"spool\": \"mail/league\",\n  \"silentDays\": 14,\n  \"lettersPerRun\": 60,\n  \"lettersPerDay\": 100\n}\n";

class InitCommand : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(game()); }
  std::filesystem::path game() const { return dir_.path() / "game"; }

  // A roster listing the hub ONE and this world TWO, whose key pair is
  // made by keygen in league.key; another league's roster beside it.
  void installRoster() {
    const testing::ProgramRun keygen = runLeague(game(), {"keygen", "league.key"});
    ASSERT_EQ(keygen.status, 0) << testing::describe(keygen);
    writeText(game() / "roster.json",
              "{\"league\": \"ATLAS\", \"name\": \"Atlas\", \"hub\": \"ONE\", \"worlds\": [\n"
              " {\"tag\": \"ONE\", \"board\": \"Hub Hollow BBS\", \"address\": \"21:1/1\", \"key\": \"" +
                  std::string(64, 'a') + "\"},\n {\"tag\": \"TWO\", \"board\": \"Second Sight\", \"address\": "
                  "\"21:1/2\", \"key\": \"" + keygen.output.substr(0, 64) + "\"}]}\n");
    writeText(game() / "other.json", fileText(game() / "roster.json").replace(12, 5, "OTHER"));
  }

  testing::ProgramRun init(const std::string& input, std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), "init");
    return runLeague(game(), arguments, input);
  }

  testing::TempDir dir_;
};

TEST_F(InitCommand, AMembersDefaultsMakeALeagueThatStatusReads) {
  installRoster();
  const testing::ProgramRun run = init(script(kMemberAnswers));
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  EXPECT_EQ(fileText(game() / "LEAGUE.CFG"), kSettingsText);
  // Read back by the league's own reader, with the roster it names.
  const std::optional<LeagueBoard> board = loadLeagueBoard(game());
  ASSERT_TRUE(board);
  EXPECT_EQ(board->settings.inbound, game() / "mail/inbound");
  EXPECT_EQ(board->settings.spool, game() / "mail/league");
  for (const char* directory : {"mail/outbound", "mail/inbound", "mail/unsecure", "mail/temp", "mail/league"})
    EXPECT_TRUE(std::filesystem::is_directory(game() / directory)) << directory;
  const std::string binkd = fileText(game() / "mail/binkd.conf");
  EXPECT_NE(binkd.find("domain fidonet " + (game() / "mail/outbound").string() + " 21\n"), std::string::npos) << binkd;
  EXPECT_NE(binkd.find("\nnode 21:1/1@fidonet hub.example.org s3cret\n"), std::string::npos) << binkd;
  EXPECT_NE(binkd.find("\nkill-old-bsy 43200\n"), std::string::npos) << binkd;
  // The password is in binkd's file alone, which only this account reads.
  struct stat info {};
  ASSERT_EQ(::stat((game() / "mail/binkd.conf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(run.output.find("s3cret"), std::string::npos) << run.output;
  EXPECT_EQ(run.errors.find("s3cret"), std::string::npos) << run.errors;
  EXPECT_EQ(fileText(game() / "LEAGUE.CFG").find("s3cret"), std::string::npos);
  const testing::ProgramRun status = runLeague(game(), {"status"});
  EXPECT_EQ(status.status, 0) << testing::describe(status);
  EXPECT_NE(status.output.find("Second Sight"), std::string::npos) << status.output;
}

TEST_F(InitCommand, AHubMakesItsKeyAndRosterAndStatusReadsThem) {
  const testing::ProgramRun run = init(script(kHubAnswers));
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  const Roster roster = loadRoster(game() / "roster.json");
  EXPECT_EQ(roster.league, "ATLAS");
  EXPECT_EQ(roster.name, "The Atlas League");
  EXPECT_EQ(roster.hub, "ONE");
  ASSERT_EQ(roster.worlds.size(), 1u);
  EXPECT_EQ(roster.worlds[0].board, "Hub Hollow BBS");
  EXPECT_EQ(roster.worlds[0].address.text(), "21:1/1");
  // The roster's key is the one of the secret key made, which send can use.
  EXPECT_EQ(roster.worlds[0].key, publicKeyOf(loadSecretKey(game() / "league.key")));
  EXPECT_NE(run.output.find(keyHex(roster.worlds[0].key)), std::string::npos) << run.output;
  const std::string binkd = fileText(game() / "mail/binkd.conf");
  EXPECT_EQ(binkd.find("\nnode "), std::string::npos) << binkd;
  EXPECT_NE(binkd.find("\nsysop \"Ann Sysop\"\nlocation \"Somewhere\"\n"), std::string::npos) << binkd;
  const testing::ProgramRun status = runLeague(game(), {"status"});
  EXPECT_EQ(status.status, 0) << testing::describe(status);
}

// A wrong answer to one question, the reason it is asked again with.
struct WrongAnswer {
  MemberQuestion question;
  std::string answer;
  std::string reason;
};

TEST_F(InitCommand, EachWrongAnswerIsAskedAgainWithItsReason) {
  installRoster();
  std::filesystem::create_directories(game() / "adir");
  writeText(game() / "open.key", std::string(128, 'a') + "\n");
  ::chmod((game() / "open.key").c_str(), 0644);
  const WrongAnswer cases[] = {
      // tags in lower case, too long, or none given where none is known
      {kLeague, "atlas", "a tag is 1 to 8 capital letters and digits"},
      {kLeague, "", "an answer is needed"},
      {kWorld, "TOOLONGTAG", "a tag is 1 to 8 capital letters and digits"},
      {kHub, "maybe", "answer yes or no"},
      // a board's name the roster cannot hold, or binkd's quotes cannot
      {kBoard, std::string(26, 'B'), "at most 25 characters"},
      {kBoard, "Say \"hi\"", "no quote or backslash"},
      {kSysop, "Ann \"the\" Sysop", "no control character, quote or backslash"},
      // an address that is none, and the hub at this board's own
      {kAddress, "21:1", "not an FTN address such as 21:1/100"},
      {kHubAddress, "21:1/2", "that is this board's own address"},
      // a host binkd cannot call
      {kHubHost, "hub example.org", "not a host such as hub.example.org"},
      {kHubHost, "hub.example.org:0", "the port after the host is a number from 1 to 65535"},
      {kHubHost, "hub.example.org:70000", "the port after the host is a number from 1 to 65535"},
      {kHubHost, "[2001:db8::1", "an IPv6 address is written in brackets"},
      {kHubHost, "999.1.1.1", "not a host such as hub.example.org"},
      // passwords binkd cannot hold in its node line
      {kPassword, "", "an answer is needed"},
      {kPassword, "-", "binkd's word for no password"},
      {kPassword, "two words", "one word of printable ASCII"},
      {kPassword, "in,out", "without commas"},
      {kPassword, std::string(41, 'p'), "at most 40 characters"},
      // directories: a file there, one named twice, a path binkd splits
      {kOutbound, "roster.json", "is there and is no directory"},
      {kInbound, "mail/outbound", "is already one of the other directories"},
      {kSpool, "mail/my spool", "without spaces"},
      // another league's roster, a directory for a file
      {kRoster, "other.json", "is the roster of the league OTHER"},
      {kRoster, "adir", "is there and is no file"},
      // a new key for a world the roster lists, a key others may read
      {kSecretKey, "fresh.key", "the roster lists TWO's key already"},
      {kSecretKey, "open.key", "make it private"},
      {kBinkdConfig, "mail/", "a file's path, not a directory's"},
  };
  for (const WrongAnswer& c : cases) {
    SCOPED_TRACE(c.answer);
    std::vector<std::string> answers = kMemberAnswers;
    answers.insert(answers.begin() + c.question, c.answer);
    const testing::ProgramRun run = init(script(answers));
    ASSERT_EQ(run.status, 0) << testing::describe(run);
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    EXPECT_EQ(fileText(game() / "LEAGUE.CFG"), kSettingsText);
    for (const char* made : {"LEAGUE.CFG", "mail"}) std::filesystem::remove_all(game() / made);
  }
}

TEST_F(InitCommand, ARosterThatDisagreesWithTheAnswersIsAskedForAgain) {
  installRoster();
  const WrongAnswer cases[] = {
      // send writes to the roster's hub: binkd must call that node
      {kHubAddress, "21:1/5", "has the hub ONE at 21:1/1, not at 21:1/5"},
      // the roster has this world at another address
      {kAddress, "21:1/7", "has TWO at 21:1/2, not at 21:1/7"},
  };
  for (const WrongAnswer& c : cases) {
    SCOPED_TRACE(c.answer);
    std::vector<std::string> answers = kMemberAnswers;
    answers[c.question] = c.answer;
    answers.resize(kRoster + 1);
    const testing::ProgramRun run = init(script(answers));
    EXPECT_EQ(run.status, 1) << testing::describe(run);
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(game() / "LEAGUE.CFG"));
  }
}

TEST_F(InitCommand, ARunAgainAfterOneKilledBeforeLeagueCfgCompletesIt) {
  ASSERT_EQ(init(script(kHubAnswers)).status, 0);
  const std::string roster = fileText(game() / "roster.json");
  const std::string key = fileText(game() / "league.key");
  // Killed as LEAGUE.CFG was being written: its new file torn, the key,
  // roster and binkd configuration whole.
  std::filesystem::remove(game() / "LEAGUE.CFG");
  writeText(game() / "LEAGUE.CFG.new", "{\n  \"league\": \"AT");
  // The roster and the key are there now: no question about the league's name.
  std::vector<std::string> again = kHubAnswers;
  again.erase(again.begin() + 13);
  const testing::ProgramRun run = init(script(again));
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  EXPECT_EQ(fileText(game() / "roster.json"), roster);
  EXPECT_EQ(fileText(game() / "league.key"), key);
  EXPECT_FALSE(std::filesystem::exists(game() / "LEAGUE.CFG.new"));
  EXPECT_EQ(runLeague(game(), {"status"}).status, 0);
}

TEST_F(InitCommand, AGameDirectoryWithASpaceNeedsPathsFromTheRootForBinkd) {
  const std::filesystem::path spaced = dir_.path() / "my game";
  std::filesystem::create_directories(spaced);
  const std::string root = dir_.path().string();
  // The default outbound and binkd configuration are in the game
  // directory, which binkd would split: asked again for paths from /.
  const std::vector<std::string> answers = {
      "ATLAS", "ONE", "yes", "Hub Hollow BBS", "Ann Sysop", "Somewhere", "21:1/1", "", root + "/outbound",
      root + "/inbound", root + "/unsecure", root + "/temp", "", "", "The Atlas League", "", "", root + "/binkd.conf"};
  const testing::ProgramRun run = runLeague(spaced, {"init"}, script(answers));
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  EXPECT_NE(run.output.find((spaced / "mail/outbound").string() + ": a path of printable ASCII without spaces"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find((spaced / "mail/binkd.conf").string() + ": a path of printable ASCII"), std::string::npos)
      << run.output;
  const testing::ProgramRun status = runLeague(spaced, {"status"});
  EXPECT_EQ(status.status, 0) << testing::describe(status);
  if (testing::programFound("binkd")) {
    EXPECT_EQ(testing::runProgram({"binkd", "-d", (dir_.path() / "binkd.conf").string()}).status, 0);
  }
}

TEST_F(InitCommand, ADirectoryMayBeASymlinkToOne) {
  std::filesystem::create_directories(dir_.path() / "elsewhere");
  std::filesystem::create_directory_symlink(dir_.path() / "elsewhere", game() / "outbound");
  std::vector<std::string> answers = kHubAnswers;
  answers[7] = "outbound";
  const testing::ProgramRun run = init(script(answers));
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  EXPECT_NE(fileText(game() / "mail/binkd.conf").find("domain fidonet " + (game() / "outbound").string() + " 21\n"),
            std::string::npos);
}

TEST_F(InitCommand, AnswersEndingEarlyWriteNothing) {
  installRoster();
  const testing::DirectorySnapshot before = testing::snapshotDirectory(game());
  for (std::size_t given = 0; given < kMemberQuestions; ++given) {
    SCOPED_TRACE(given);
    const testing::ProgramRun run =
        init(script(std::vector<std::string>(kMemberAnswers.begin(), kMemberAnswers.begin() + given)));
    EXPECT_EQ(run.status, 1) << testing::describe(run);
    EXPECT_NE(run.errors.find("init: nothing was written"), std::string::npos) << run.errors;
    testing::expectSameDirectory(testing::snapshotDirectory(game()), before);
  }
}

TEST_F(InitCommand, TenWrongAnswersToOneQuestionEndTheRunWritingNothing) {
  std::string input;
  for (int i = 0; i < 10; ++i) input += "atlas\n";
  input += "ATLAS\n";
  const testing::ProgramRun run = init(input);
  EXPECT_EQ(run.status, 1) << testing::describe(run);
  EXPECT_NE(run.errors.find("10 wrong answers to \"The league's tag\""), std::string::npos) << run.errors;
  EXPECT_TRUE(std::filesystem::is_empty(game()));
}

TEST_F(InitCommand, AnInputThatNeverEndsItsLineEndsTheRun) {
  // A device that gives bytes for ever and never a line's end (read only).
  const testing::ProgramRun run = testing::runLeagueReading(game(), {"init"}, "/dev/zero");
  EXPECT_EQ(run.status, 1) << testing::describe(run);
  EXPECT_NE(run.output.find("longer than 1024 characters"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(game()));
}

TEST_F(InitCommand, AnExistingLeagueCfgIsNeverReplaced) {
  writeText(game() / "LEAGUE.CFG", "{}\n");
  const testing::DirectorySnapshot before = testing::snapshotDirectory(game());
  const testing::ProgramRun run = init(script(kHubAnswers));
  EXPECT_EQ(run.status, 1) << testing::describe(run);
  EXPECT_NE(run.errors.find((game() / "LEAGUE.CFG").string() + " exists; init never replaces it"), std::string::npos)
      << run.errors;
  testing::expectSameDirectory(testing::snapshotDirectory(game()), before);
}

TEST_F(InitCommand, AnExistingBinkdConfigurationIsNeverReplacedAndNothingIsWritten) {
  std::filesystem::create_directories(game() / "mail");
  writeText(game() / "mail/binkd.conf", "# the sysop's own\n");
  const testing::ProgramRun run = init(script(kHubAnswers));
  EXPECT_EQ(run.status, 1) << testing::describe(run);
  EXPECT_NE(run.errors.find((game() / "mail/binkd.conf").string() + " exists; init never replaces a file"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(fileText(game() / "mail/binkd.conf"), "# the sysop's own\n");
  // No directory made, no key, no roster, no settings.
  EXPECT_EQ(testing::snapshotDirectory(game()).size(), 1u);
  EXPECT_EQ(testing::snapshotDirectory(game() / "mail").size(), 1u);
}

// The member's answers as a script's NAME=VALUE lines.
std::string answersFile(const std::vector<std::pair<std::string, std::string>>& changes = {}) {
  std::vector<std::pair<std::string, std::string>> lines = {
      {"league", "ATLAS"},          {"world", "TWO"},     {"board", "Second Sight"}, {"address", "21:1/2"},
      {"hub-address", "21:1/1"},    {"hub-host", "hub.example.org"}, {"password", "s3cret"}};
  for (const auto& change : changes) lines.push_back(change);
  std::string text = "# the answers of a script\n";
  for (const auto& [name, value] : lines) text += name + " = " + value + "\n";
  return text;
}

TEST_F(InitCommand, AScriptsAnswersFileGivesWhatTheQuestionsWould) {
  installRoster();
  writeText(dir_.path() / "answers", answersFile());
  const testing::ProgramRun run = init("", {"--answers=" + (dir_.path() / "answers").string()});
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  EXPECT_EQ(fileText(game() / "LEAGUE.CFG"), kSettingsText);
  EXPECT_EQ(runLeague(game(), {"status"}).status, 0);
}

TEST_F(InitCommand, AWrongOrUnknownAnswerInAScriptEndsTheRunWritingNothing) {
  installRoster();
  const testing::DirectorySnapshot before = testing::snapshotDirectory(game());
  const std::pair<std::string, std::string> cases[][2] = {
      // a wrong answer: its name and reason, never asked again
      {{"location", "Old \"Town\""}, {"location", "location: no control character, quote or backslash"}},
      // a name no question has
      {{"colour", "red"}, {"colour", "colour: no such answer"}},
      // an answer given twice
      {{"world", "THREE"}, {"world", "world: answered twice"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[1].second);
    writeText(dir_.path() / "answers", answersFile({c[0]}));
    const testing::ProgramRun run = init("", {"--answers=" + (dir_.path() / "answers").string()});
    EXPECT_EQ(run.status, 1) << testing::describe(run);
    EXPECT_NE(run.errors.find(c[1].second), std::string::npos) << run.errors;
    testing::expectSameDirectory(testing::snapshotDirectory(game()), before);
  }
}

TEST_F(InitCommand, AScriptWritesOnlyWhereItsAnswersName) {
  installRoster();
  const std::filesystem::path spool = dir_.path() / "spool";
  writeText(dir_.path() / "answers",
            answersFile({{"outbound", (spool / "out").string()}, {"inbound", (spool / "in").string()},
                         {"unsecure", (spool / "unsecure").string()}, {"temp", (spool / "temp").string()},
                         {"spool", (spool / "league").string()}, {"binkd-config", (spool / "binkd.conf").string()}}));
  const testing::DirectorySnapshot before = testing::snapshotDirectory(game());
  const testing::ProgramRun run = init("", {"--answers=" + (dir_.path() / "answers").string()});
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  testing::DirectorySnapshot after = testing::snapshotDirectory(game());
  EXPECT_EQ(after.erase("LEAGUE.CFG"), 1u);
  testing::expectSameDirectory(after, before);
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(spool)) made.push_back(entry.path().filename());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"binkd.conf", "in", "league", "out", "temp", "unsecure"}));
  EXPECT_EQ(runLeague(game(), {"status"}).status, 0);
}

TEST_F(InitCommand, BinkdReadsTheConfigurationsWritten) {
  if (!testing::programFound("binkd")) GTEST_SKIP() << "binkd is not installed";
  installRoster();
  ASSERT_EQ(init(script(kMemberAnswers)).status, 0);
  const std::filesystem::path hubGame = dir_.path() / "hub";
  std::filesystem::create_directories(hubGame);
  ASSERT_EQ(runLeague(hubGame, {"init"}, script(kHubAnswers)).status, 0);
  for (const std::filesystem::path& config : {game() / "mail/binkd.conf", hubGame / "mail/binkd.conf"}) {
    SCOPED_TRACE(config);
    // binkd -d reads the configuration, prints it as parsed and ends;
    // a fault in it is its exit 1.
    const testing::ProgramRun dump = testing::runProgram({"binkd", "-d", config.string()});
    EXPECT_EQ(dump.status, 0) << testing::describe(dump);
    EXPECT_NE(dump.output.find("kill-old-bsy"), std::string::npos) << dump.output;
  }
  const testing::ProgramRun member = testing::runProgram({"binkd", "-d", (game() / "mail/binkd.conf").string()});
  EXPECT_NE(member.output.find("21:1/1@fidonet       hub.example.org s3cret"), std::string::npos) << member.output;
}

TEST_F(InitCommand, TheConfigurationsWrittenCarryAFileFromAMemberToTheHubsSecureInbound) {
  if (!testing::programFound("binkd")) GTEST_SKIP() << "binkd is not installed";
  testing::Listener listener;
  ASSERT_TRUE(listener.listening());
  // The hub set up first; the member's key on its roster, and its node line
  // in its binkd configuration, as the coordinator adds them.
  const std::filesystem::path hubGame = dir_.path() / "hub";
  std::filesystem::create_directories(hubGame);
  ASSERT_EQ(runLeague(hubGame, {"init"}, script(kHubAnswers)).status, 0);
  const testing::ProgramRun keygen = runLeague(game(), {"keygen", "league.key"});
  ASSERT_EQ(keygen.status, 0) << testing::describe(keygen);
  ASSERT_EQ(runLeague(hubGame, {"roster", "add", "TWO", keygen.output.substr(0, 64), "--address=21:1/2"}).status, 0);
  writeText(hubGame / "mail/binkd.conf",
            fileText(hubGame / "mail/binkd.conf") + "node 21:1/2@fidonet - s3cret\n");
  writeText(game() / "roster.json", fileText(hubGame / "roster.json"));
  std::vector<std::string> answers = kMemberAnswers;
  answers[kHubHost] = "127.0.0.1:" + std::to_string(listener.port());
  const testing::ProgramRun member = init(script(answers));
  ASSERT_EQ(member.status, 0) << testing::describe(member);
  ASSERT_EQ(runLeague(game(), {"status"}).status, 0);
  // A file for the hub in the member's outbound, as send attaches one.
  writeText(dir_.path() / "hello.txt", "hello\n");
  writeText(game() / "mail/outbound/00010001.flo", (dir_.path() / "hello.txt").string() + "\n");
  testing::Child poll({.arguments = {"binkd", "-p", "-P", "21:1/1", (game() / "mail/binkd.conf").string()},
                       .directory = game()});
  const int call = listener.accept(testing::kStepMs);
  ASSERT_GE(call, 0) << "the member's binkd never called: " << poll.describe();
  testing::Child hub({.arguments = {"binkd", "-i", (hubGame / "mail/binkd.conf").string()},
                      .directory = hubGame,
                      .descriptors = {{0, call}, {1, call}}});
  ::close(call);
  EXPECT_TRUE(poll.endWithin(testing::kStepMs).exitedWith(0)) << poll.describe();
  EXPECT_TRUE(hub.endWithin(testing::kStepMs).exitedWith(0)) << hub.describe();
  // Only a session with the password delivers to the secure inbound.
  EXPECT_EQ(fileText(hubGame / "mail/inbound/hello.txt"), "hello\n")
      << fileText(hubGame / "mail/binkd.log") << fileText(game() / "mail/binkd.log");
  EXPECT_TRUE(std::filesystem::is_empty(hubGame / "mail/unsecure"));
}

TEST_F(InitCommand, OnATerminalThePasswordIsNotShownAsItIsTyped) {
  installRoster();
  testing::CallerLine line = testing::CallerLine::pty(testing::PtyUse::standardIo);
  testing::Child child = line.start({.arguments = {testing::kLeagueProgram, "init"}, .directory = game()});
  testing::Connection& sysop = line.caller;
  // The end of each question, as it shows before its answer is typed.
  const char* const questions[kMemberQuestions] = {
      "The league's tag: ", "world's tag on the roster: ", "(yes or no) [no]: ", "board's name [TWO]: ",
      "[Sysop]: ", "[Unknown]: ", "This board's FTN address: ", "The hub's FTN address: ", "(host or host:port): ",
      "The session password for the hub: ", "[mail/outbound]: ", "[mail/inbound]: ", "[mail/unsecure]: ",
      "[mail/temp]: ", "[mail/league]: ", "[roster.json]: ", "[league.key]: ", "[mail/binkd.conf]: "};
  for (int question = 0; question < kMemberQuestions; ++question) {
    ASSERT_TRUE(sysop.waitFor(questions[question])) << sysop.plain() << child.describe();
    ASSERT_TRUE(sysop.type(kMemberAnswers[question] + "\r"));
  }
  ASSERT_TRUE(sysop.waitFor("reads the league now")) << sysop.plain() << child.describe();
  EXPECT_TRUE(child.endWithin(testing::kStepMs).exitedWith(0)) << child.describe();
  // The other answers show as they are typed; the password does not.
  EXPECT_NE(sysop.plain().find("This board's name [TWO]: Second Sight"), std::string::npos) << sysop.plain();
  EXPECT_EQ(sysop.plain().find("s3cret"), std::string::npos) << sysop.plain();
  EXPECT_NE(fileText(game() / "mail/binkd.conf").find(" s3cret\n"), std::string::npos);
}

}  // namespace
}  // namespace realm::league
