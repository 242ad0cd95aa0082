/*
 * Drives the console with keys queued in a scripted terminal and compares the exact text it sends
 * back. The terminal records a colour change as a mark such as {c7}, so the expected strings pin
 * down echo, colour and line ends together. A fresh terminal and console are built for each test,
 * while loops over case tables reuse one pair and clear the record between rows.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include "support/script_terminal.hpp"

namespace realm {
namespace {

using testing::ScriptTerminal;

// terminal must stay declared ahead of console: members are built in declaration order, and
// console is constructed from terminal.
struct ConsoleTest : ::testing::Test {
  ScriptTerminal terminal;
  Console console{terminal};
};

TEST_F(ConsoleTest, MenuKeysIgnoreStrangersAndEchoTheKeyOnItsOwnLine) {
  // x and 1 are not in the key set and are swallowed without an echo; d matches as D.
  terminal.type("x1d");
  EXPECT_EQ(console.readMenuKey("ADEHIMNPQSW?"), 'D');
  EXPECT_EQ(terminal.output, "D\r{c7}\n");
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(ConsoleTest, YesNoAnswers) {
  struct Case {
    const char* keys;
    bool answer;
    const char* output;
  };
  const Case cases[] = {
      {"q\r", false, "{c3}No\r{c7}\n"},  // stray keys are ignored; Enter means no
      {"y", true, "{c3}Yes\r{c7}\n"},
      {"N", false, "{c3}No\r{c7}\n"},
  };
  for (const Case& c : cases) {
    // The rows share one terminal, so the output of the row before must go or the exact comparison
    // would fail.
    terminal.clearRecord();
    terminal.type(c.keys);
    EXPECT_EQ(console.askYesNo(), c.answer) << c.keys;
    EXPECT_EQ(terminal.output, c.output) << c.keys;
  }
}

TEST_F(ConsoleTest, TheLineEditor) {
  struct Case {
    const char* keys;
    int maxLength;
    bool keepCase;
    const char* result;
    const char* echo;
  };
  const Case cases[] = {
      {"abcd\r", 3, true, "abc", "abc\r{c7}\n"},          // the fourth key is dropped unseen
      {"abcd\r", 10, false, "ABCD", "ABCD\r{c7}\n"},      // upper-cased as typed
      {"\bab\b\bc\r", 5, true, "c", "ab\b \b\b \bc\r{c7}\n"},  // backspace on an empty line sends nothing
      {"abc\x15xy\r", 5, true, "xy", "abc\b \b\b \b\b \bxy\r{c7}\n"},  // Ctrl-U kills the line
      {"ab\x18\r", 5, true, "", "ab\b \b\b \b\r{c7}\n"},                // and so does Ctrl-X
      {"a\tb\x1b\r", 5, true, "ab", "ab\r{c7}\n"},                      // other controls are ignored
      {"\r", 5, true, "", "\r{c7}\n"},
      // Mended: the PC's own characters are taken as typed ("Caf\x82" is
      // "Café"), in either case mode; the no-break space 255 is not.
      {"Caf\x82\r", 10, true, "Caf\x82", "Caf\x82\r{c7}\n"},
      {"\xc9\xcd\xbb\xff\x80\r", 10, false, "\xc9\xcd\xbb\x80", "\xc9\xcd\xbb\x80\r{c7}\n"},
      {"ab\x82\x82\r", 3, true, "ab\x82", "ab\x82\r{c7}\n"},  // counted like any other
  };
  for (const Case& c : cases) {
    terminal.clearRecord();
    terminal.type(c.keys);
    EXPECT_EQ(console.readLine(c.maxLength, c.keepCase), c.result) << c.keys;
    EXPECT_EQ(terminal.output, c.echo) << c.keys;
  }
}

TEST_F(ConsoleTest, EveryLineFeedReturnsToTheDefaultColour) {
  console.setColour(12);
  console.print("red\nplain");
  EXPECT_EQ(terminal.output, "{c12}red{c7}\nplain");
}

TEST_F(ConsoleTest, ColourZeroMeansTheDefault) {
  console.setColour(0);
  console.setColour(9);
  // 0 has become 7 by the time it reaches the terminal; 9 passes unchanged.
  EXPECT_EQ(terminal.colours, (std::vector<int>{7, 9}));
}

TEST_F(ConsoleTest, PromptsQuestionsAndListLines) {
  console.menuPrompt("Department [A,Q] ");
  console.question("How many? ");
  console.printListLine("    [A]bc");
  console.printRaw("...");
  // The prompt returns to colour 7 at its end and the question sets 7 again, hence the double
  // mark. The list line ends in a bare \r\n without a colour mark.
  EXPECT_EQ(terminal.output, "{c4}Department [A,Q] {c7}{c7}How many?     [A]bc\r\n...");
  EXPECT_EQ(terminal.listLines, 1);
}

TEST_F(ConsoleTest, ThePauseMarkIsErasedAfterAnyKey) {
  terminal.type("z");
  console.pauseForKey();
  // The mark is five characters long, so five groups of backspace, blank, backspace wipe it.
  EXPECT_EQ(terminal.output, "{c3}(-*-){c7}\b \b\b \b\b \b\b \b\b \b");
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(ConsoleTest, TheDisplayNameIsFirstAndLastNameCutToTwentyFiveCharacters) {
  ScriptTerminal longName("", "BARTHOLOMEW", "FITZWILLIAM-SMYTHE");
  Console named(longName);
  named.consoleStart();
  // 11 letters, a blank and 13 more characters make 25.
  EXPECT_EQ(named.displayName(), "BARTHOLOMEW FITZWILLIAM-S");
}

}  // namespace
}  // namespace realm
