// The manual pages render cleanly and say what the programs take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "newgame/help_files.hpp"
#include "support/child_process.hpp"

namespace realm {
namespace {

// The pages are read from the source tree, not from an installed copy. The final slash lets a
// page's name be appended directly.
const std::string kManDir = REALM_SOURCE_DIR "/man/";

// The page as plain text, the way man shows it on a terminal without
// colours, with every run of blanks and line ends made one blank so that
// phrases are found across lines; empty when groff fails.
std::string rendered(const std::string& page) {
  // The letters after -P go to groff's terminal driver and turn off colour escapes and the
  // overstriking used for bold and underline, which would otherwise split words with control
  // characters.
  const testing::ProgramRun run = testing::runProgram({"groff", "-man", "-Tutf8", "-P-cbou", kManDir + page});
  // An empty text makes every phrase looked for in it count as missing, so a failed groff run
  // fails the caller's expectations.
  if (run.status != 0) return "";
  std::string text;
  // A blank is kept only after a character that is not one, so "a \n  b" becomes "a b" and leading
  // blanks vanish. Going byte by byte does not harm UTF-8, whose multi-byte characters contain no
  // ASCII bytes.
  for (char c : run.output) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (!blank)
      text += c;
    else if (!text.empty() && text.back() != ' ')
      text += ' ';
  }
  return text;
}

// The lines of the page's SYNOPSIS as man shows them, without their indent.
std::vector<std::string> synopsis(const std::string& page) {
  // The status is not looked at here; a run without output gives no lines, which the caller's
  // minimum of two catches. Line ends are kept, unlike in rendered(), because the synopsis is
  // compared line by line.
  const testing::ProgramRun run = testing::runProgram({"groff", "-man", "-Tutf8", "-P-cbou", kManDir + page});
  std::vector<std::string> lines;
  bool inside = false;
  std::size_t start = 0;
  for (std::size_t end; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = run.output.substr(start, end - start);
    // Only the unindented heading on a line of its own matches, so the word inside a paragraph
    // does not start the section.
    if (line == "SYNOPSIS") {
      inside = true;
    } else if (inside && line.empty()) {
      // The first empty line after the heading ends the section, so the synopsis must be one block
      // without blank lines.
      break;
    } else if (inside) {
      lines.push_back(line.substr(line.find_first_not_of(' ')));
    }
  }
  return lines;
}

// The usage lines of a program's --help: "usage: " and the lines indented
// under it, up to the first blank line.
std::vector<std::string> usage(const std::string& help) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // An empty line has its line end right at `start`, so `end > start` stops the loop there. For
  // "usage: a\n       b\n\nmore" the result is "a" and "b".
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos && end > start; start = end + 1) {
    const std::string line = help.substr(start, end - start);
    // "usage: " is 7 characters; the lines below it lose whatever indent they have, as those of
    // synopsis() do, so that both lists can be compared as they are.
    lines.push_back(line.substr(line.starts_with("usage: ") ? 7 : line.find_first_not_of(' ')));
  }
  return lines;
}

// Text and line breaks must both agree, so a change to a program's usage needs the same change,
// wrapped alike, in its page.
TEST(ManPages, EachProgramsHelpGivesItsPagesSynopsis) {
  if (!testing::programFound("groff")) GTEST_SKIP() << "groff is not installed";
  for (const auto& [program, page] : {std::pair{"realmholds", "realmholds.6"},
                                      std::pair{"realmholds-newgame", "realmholds-newgame.6"},
                                      std::pair{"realmholds-admin", "realmholds-admin.6"},
                                      std::pair{"realmholds-league", "realmholds-league.6"}}) {
    SCOPED_TRACE(program);
    const testing::ProgramRun help = testing::runProgram({REALM_BINARY_DIR "/" + std::string(program), "--help"});
    EXPECT_EQ(help.status, 0) << testing::describe(help);
    // Help that was asked for belongs on standard output, with nothing on standard error.
    EXPECT_EQ(help.errors, "");
    const std::vector<std::string> lines = synopsis(page);
    // Without this, two empty lists would compare equal and the test would pass having checked
    // nothing.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(usage(help.output), lines) << help.output;
  }
}

TEST(ManPages, RenderWithoutAWarning) {
  if (!testing::programFound("groff")) GTEST_SKIP() << "groff is not installed";
  for (const char* page : {"realmholds.6", "realmholds-newgame.6", "realmholds-admin.6", "realmholds-league.6"}) {
    // -ww turns on all of groff's warnings and -z drops the formatted page, so what remains to
    // check is what it says on standard error.
    const testing::ProgramRun groff = testing::runProgram({"groff", "-ww", "-z", "-man", "-Tutf8", kManDir + page});
    EXPECT_EQ(groff.status, 0) << page;
    // groff can end with status 0 after a mere warning, so the status alone would not show one.
    EXPECT_EQ(groff.errors, "") << page;
    // As man shows it, with groff's warnings on, as lintian checks a page.
    if (testing::programFound("man")) {
      // -l takes the page as a local file, so no installed page of the same name is read instead.
      // The locale and the width are fixed because warnings about lines that cannot be adjusted
      // depend on them.
      const testing::ProgramRun man =
          testing::runProgram({"man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", kManDir + page},
                              {"LC_ALL=C.UTF-8", "MANROFFSEQ=", "MANWIDTH=80"});
      EXPECT_EQ(man.status, 0) << page;
      EXPECT_EQ(man.errors, "") << page;
    }
  }
}

TEST(ManPages, TheDoorsPageNamesEveryParameterOptionKeyVariableAndFile) {
  if (!testing::programFound("groff")) GTEST_SKIP() << "groff is not installed";
  const std::string text = rendered("realmholds.6");
  std::vector<std::string> named = {
      // the first parameter
      "/C", "/c", "/L", "/l", "/M", "/LIST", "/SCAN", "/DUMP", "/SIZEGRAPH", "/UTILGRAPH", "/POLL", "/SEND", "/GET",
      "/REQLIST", "/ATTACHLIST", "/HELP", "DORINFO1.DEF",
      // the options
      "--game=DIR", "--dropfile=PATH", "--line=fd:N", "--line=/dev/NAME", "--utf8", "--utf8=auto", "--identity=login",
      "--identity=real", "--ansi", "--idle=SECONDS", "--idle=0", "--bulletins=DIR", "--utf8=input", "--console=terminal",
      "--connect=TEXT", "--help", "--version", "REALMST.TXT", "REALMST.ANS", "REALMNWS.TXT",
      "REALMNWS.ANS",
      // the sysop's keys and the environment
      "Alt-I", "Alt-C", "Up arrow", "Down arrow", "Alt-D", "Alt-H", "REALMHOLDS_SYSOP_WORD", "COMSPEC", "SHELL",
      "/bin/sh",
      // the exit statuses
      "EXIT STATUS", "Runtime error N at WHERE.", "100", "101", "106",
      // the game directory
      "NATIONS.RLM", "REGIONS.RLM", "WORLD.RLM", "MESSAGES.RLM", "TRASHCAN.RLM", "THISYEAR.RLM", "LASTYEAR.RLM",
      "Config.dor", "REALMHLD.LCK", "REALMHLD.JNL", "DOOR32.SYS", "DOOR.SYS", "PCBOARD.SYS", "KELPDOOR",
      // the BBS programs of the examples
      "Synchronet", "%Ndoor32.sys", "--line=fd:%H", "Mystic", "%Pdoor32.sys", "ENiGMA\u00bd", "in.telnetd -L",
      "socat TCP-LISTEN"};
  for (std::string_view help : shippedHelpFileNames()) named.emplace_back(help);
  for (const std::string& word : named) EXPECT_NE(text.find(word), std::string::npos) << word;
}

// The run-time report is the sysop's, as the door writes it: the caller's
// screen never shows it (DamagedWorld holds the door to that).
TEST(ManPages, TheDoorsPageKeepsTheRuntimeReportOffTheCallersScreen) {
  if (!testing::programFound("groff")) GTEST_SKIP() << "groff is not installed";
  const std::string text = rendered("realmholds.6");
  EXPECT_NE(text.find("Runtime error N at WHERE. goes to the local screen and to standard error, not to the caller"),
            std::string::npos)
      << text;
}

TEST(ManPages, TheNewGamePageSaysWhereTheHelpComesFromAndHowItEnds) {
  if (!testing::programFound("groff")) GTEST_SKIP() << "groff is not installed";
  const std::string text = rendered("realmholds-newgame.6");
  // Several entries are phrases of more than one word, which the page may break at any blank; they
  // are found because rendered() joins the lines again.
  const std::vector<std::string> named = {"realmholds-newgame DIR [--seed N]",
                                          "--seed=N",
                                          "REALMHOLDS_HELP_DIR",
                                          "data/help",
                                          "../share/realmholds/help",
                                          "PREFIX/share/realmholds/help",
                                          "already holds is kept",
                                          "EXIT STATUS",
                                          "usage line",
                                          "exit status is 3",
                                          "Runtime error N at WHERE.",
                                          "NATIONS.RLM",
                                          "REGIONS.RLM",
                                          "WORLD.RLM",
                                          "MESSAGES.RLM",
                                          "TRASHCAN.RLM",
                                          "THISYEAR.RLM",
                                          "LASTYEAR.RLM"};
  for (const std::string& word : named) EXPECT_NE(text.find(word), std::string::npos) << word;
}

TEST(ManPages, TheAdminPageNamesEveryCommandAndExitStatus) {
  if (!testing::programFound("groff")) GTEST_SKIP() << "groff is not installed";
  // The status entries at the end of this test rely on the joined blanks too: " 1 Nothing to do"
  // is a number and the start of its description, which the page sets apart by an indent or a line
  // end.
  const std::string text = rendered("realmholds-admin.6");
  const std::vector<std::string> named = {
      "rulers", "free N", "unbar NAME", "visits", "--days N", "--days=N", "(leaderless)", "(nobody)", "EXIT STATUS",
      "Runtime error N at WHERE.", "NATIONS.RLM", "TRASHCAN.RLM", "REALMHLD.LOG", "REALMHLD.LCK", "REALMHLD.JNL"};
  for (const std::string& word : named) EXPECT_NE(text.find(word), std::string::npos) << word;
  // One entry for each exit status the program has.
  for (const char* status : {" 0 The command", " 1 Nothing to do", " 2 The command line", " 3 DIR holds no game",
                             " 4 A visit is being played", " 5 The change could not be written"})
    EXPECT_NE(text.find(status), std::string::npos) << status;
}

}  // namespace
}  // namespace realm
