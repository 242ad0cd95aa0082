/*
 * Drives the diplomacy department with scripted keystrokes and checks what a visit leaves behind:
 * screen text, postures, names, news, messages and barred callers. Tests set up a fresh TestGame
 * first, then queue the keys, run the department once until Q, and only then inspect the result.
 * The keys form one stream shared by the menu and its questions, so a question that takes one key
 * more or less shifts the meaning of all that follow. Screen checks work at three levels: plain
 * lines, raw output with colour marks, and marked lines that also tell printed lines from list
 * lines.
 */
#include "departments/civil/diplomacy.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/number_format.hpp"
#include "departments/marked_lines.hpp"
#include "platform/files/typed_file.hpp"
#include "support/fixture.hpp"
#include "world/world_files.hpp"
#include "world/side_stores.hpp"

namespace realm {
namespace {

using Lines = std::vector<std::string>;

// Ends in a space because the chosen key is echoed straight after it; an expected menu line is
// therefore kPrompt plus the key in upper case, such as kPrompt + "D".
const std::string kPrompt = "Diplomacy command [A,C,D,H,L,M,Q,S,V,?] ";

// Runs the department on the keys, which must all be used.
void run(testing::TestGame& t, std::string_view keys) {
  // The whole script is queued before the department starts, so it must end with the q that leaves
  // the menu.
  t.terminal.type(keys);
  runDiplomacyDepartment(t.game);
  // Keys left over mean that a question was not asked or that the visit ended early, which a check
  // of the final state alone could miss.
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

// Matches a whole line, not a part of one: a prompt with its echoed answer is found only if the
// answer is included in the text.
bool printed(const testing::TestGame& t, const std::string& line) {
  Lines lines = t.terminal.lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The barred names as the visit's save leaves them.
std::vector<std::string> barredNames(GameState& state) {
  // Saving has to come first, since the names are read back from the trashcan file and not from
  // memory. It also means that calling this helper writes the world of the test.
  saveWorld(state);
  std::vector<std::string> names;
  // Records are fixed blocks of TrashcanRecord::kSize bytes; each is copied into a record object
  // so that its accessor decodes the name. File order is kept, so the comparisons in the tests
  // depend on order as well as content.
  for (const auto& bytes : readAllRecords(state.file(kTrashcanFile), TrashcanRecord::kSize)) {
    TrashcanRecord record;
    std::copy(bytes.begin(), bytes.end(), record.bytes().begin());
    names.push_back(record.callerName());
  }
  return names;
}

// Help goes through the file display, so it shows up in filesShown and adds no text between the H
// and the next prompt.
TEST(DiplomacyMenu, ListsItsChoicesShowsHelpAndLeavesOnQ) {
  testing::TestGame t;
  run(t, "?hq");
  EXPECT_EQ(t.terminal.filesShown, std::vector<std::string>{"HELPD"});
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"", kPrompt + "?", "    [A]bdicate", "    [C]hange country's name", "    [D]iplomatic relations",
                   "    [H]elp", "    [L]ist nations", "    [M]ake announcement", "    [Q]uit to main menu",
                   "    [S]end message", "    [V]iew global relationships", "", kPrompt + "H", "", kPrompt + "Q", ""}));
  // The 17 characters are the clear mark (7), a carriage return (1), the grey mark (4), a newline
  // (1) and the red mark (4): the screen is cleared and a blank line is sent before the red
  // prompt.
  EXPECT_EQ(t.terminal.output.substr(0, 17), "{clear}\r{c7}\n{c4}");
}

// A posture is stored per direction: nation(2).relation(1) is what nation 2 feels toward nation 1,
// and the reverse is a separate value. Choosing Hostile is the one choice here that touches the
// other side, and only when that side was Friendly or Allied.
TEST(DiplomaticRelations, PosturesAreOneSidedExceptForTheDrop) {
  struct Case {
    char theirs;         // nation 2's posture toward the player before
    char mine;           // the player's posture toward nation 2 before
    char key;            // the posture chosen
    char mineAfter, theirsAfter;
    const char* line;    // a line printed, or ""
  };
  const Case cases[] = {
      {'N', 'N', 'A', 'N', 'N', "NationB is not friendly towards you."},  // alliance refused
      {'H', 'N', 'A', 'N', 'H', "NationB is not friendly towards you."},
      {'F', 'N', 'A', 'A', 'F', ""},  // a Friendly partner: ours Allied, theirs stays
      {'A', 'F', 'A', 'A', 'A', ""},
      {'A', 'A', 'F', 'F', 'A', ""},  // friendly or neutral never changes the other side
      {'F', 'A', 'N', 'N', 'F', ""},
      {'N', 'N', 'H', 'H', 'N', ""},  // hostile toward a Neutral: theirs unchanged
      {'F', 'N', 'H', 'H', 'N', ""},  // hostile toward a friend: it drops to Neutral
      {'A', 'A', 'H', 'H', 'N', ""},
      {'W', 'N', 'H', 'H', 'W', ""},
      {'A', 'A', 'Q', 'A', 'A', ""},  // Q changes nothing
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    // Both directions are set explicitly, so no case relies on the postures a new game starts
    // with.
    t.state.nation(2).setRelation(1, c.theirs);
    t.state.nation(1).setRelation(2, c.mine);
    // For the key H the script is d, 2, RETURN, H, q. In the Q case the first Q answers the
    // posture question and the second one leaves the menu.
    run(t, std::string("d2\r") + c.key + "q");
    EXPECT_EQ(t.state.nation(1).relation(2), c.mineAfter) << c.theirs << c.mine << c.key;
    EXPECT_EQ(t.state.nation(2).relation(1), c.theirsAfter) << c.theirs << c.mine << c.key;
    // An empty expected line means that the refusal must be absent, so the cases that succeed are
    // checked for a wrong message too.
    EXPECT_EQ(printed(t, "NationB is not friendly towards you."), *c.line != 0) << c.theirs << c.mine << c.key;
    // None of these choices is a declaration of war, so the attacks stay at 5 and the news keeps
    // just its two heading lines.
    EXPECT_EQ(t.state.nation(1).attacksLeft(), 5);
    EXPECT_EQ(testing::newsLines(t.state).size(), 2u);  // only the headings
  }
}

TEST(DiplomaticRelations, AskingForThePostureListsTheChoices) {
  testing::TestGame t;
  run(t, "d2\r?fq");
  EXPECT_EQ(t.state.nation(1).relation(2), 'F');
  const std::string question = "New diplomatic posture toward NationB [A,F,H,N,Q,W,?] ";
  Lines lines = t.terminal.lines();
  auto at = std::find(lines.begin(), lines.end(), question + "?");
  ASSERT_NE(at, lines.end());
  // Eight lines are the question with its ?, six choices, and the question asked again with the F
  // that answers it. A ? is thus not taken as a posture but repeats the question.
  EXPECT_EQ(Lines(at, at + 8),
            (Lines{question + "?", "[A]llied", "[F]riendly", "[H]ostile", "[N]eutral", "[Q]uit", "at [W]ar",
                   question + "F"}));
}

TEST(DiplomaticRelations, WarOnAnAllyDropsItWritesTheNewsAndLeavesOneAttack) {
  testing::TestGame t;
  t.state.nation(2).setRelation(1, 'A');
  // Two declarations in one visit: the first drops nation 2 from Allied to Neutral, writes the
  // news and sets the attacks to 1; the second finds the war already on. The single war line in
  // the news shows that the repeat writes nothing.
  run(t, "d2\rwd2\rwq");
  EXPECT_EQ(t.state.nation(1).relation(2), 'W');
  EXPECT_EQ(t.state.nation(2).relation(1), 'N');
  EXPECT_EQ(testing::newsLines(t.state),
            (Lines{"--International News Agency Monthly Compendium--", "JAN", "* NationA declared war on NationB"}));
  EXPECT_TRUE(printed(t, "Already at war."));
  EXPECT_EQ(t.state.nation(1).attacksLeft(), 1);
}

TEST(DiplomaticRelations, Intended_DeclaringWarLeavesExactlyOneAttack) {
  struct Case {
    int before;
  };
  // War sets the count to 1 and does not subtract from it or cap it: 0 becomes 1 and 5 becomes 1.
  for (Case c : {Case{0}, Case{5}}) {  // none left is raised, five are lowered
    testing::TestGame t;
    t.state.nation(1).setAttacksLeft(c.before);
    run(t, "d3\rwq");
    EXPECT_EQ(t.state.nation(1).attacksLeft(), 1) << c.before;
  }
}

// An empty answer at the nation picker counts as an abort, as Q does. The posture question is
// skipped, so the next key is already a menu choice.
TEST(DiplomaticRelations, AbortAtThePickerEndsTheCommand) {
  testing::TestGame t;
  run(t, "d\rq");
  EXPECT_EQ(t.terminal.lines(),
            (Lines{"", kPrompt + "D", "Change diplomatic relations with what nation? [? for list, Q aborts] ", "",
                   kPrompt + "Q", ""}));
}

TEST(ChangeName, NeedsThreeCharactersAndAConfirmation) {
  struct Case {
    const char* typed;
    const char* name;  // the nation's name afterwards
    bool news;
  };
  // The scripts differ in length on purpose: a name that is too short is refused before the
  // confirmation, so those cases carry no y or n. An extra key there would be read by the menu.
  const Case cases[] = {
      {"Abc\ry", "Abc", true},      // exactly three characters
      {"Ab\r", "NationA", false},   // two are refused
      {"\r", "NationA", false},     // nothing typed
      {"Zed Land\rn", "NationA", false},  // declined
      {"NationB\ry", "NationB", true},    // no check against other names
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    run(t, std::string("c") + c.typed + "q");
    EXPECT_EQ(t.state.nation(1).nationName(), c.name) << c.typed;
    Lines news = testing::newsLines(t.state);
    // Two lines are the headings of an empty month; a successful change adds exactly one.
    EXPECT_EQ(news.size(), c.news ? 3u : 2u) << c.typed;
    if (c.news) {
      // The news line has to carry the old name, so the text needs the name from before the change
      // even though the nation already bears the new one.
      EXPECT_EQ(news.back(), std::string("NationA changed its name to ") + c.name + ".");
    }
  }
}

TEST(ChangeName, ExactExchange) {
  testing::TestGame t;
  run(t, "cAb\rcAbc\ryq");
  Lines lines = t.terminal.lines();
  // Skips the first line, which belongs to the clearing of the screen and would hide the exchange
  // being compared.
  EXPECT_EQ(Lines(lines.begin() + 1, lines.end()),
            (Lines{kPrompt + "C", "Enter new name for NationA:  Ab", "Aborted.  Name must be at least 3 characters.",
                   "", kPrompt + "C", "Enter new name for NationA:  Abc", "New name will be Abc",
                   "Is this what you want? Yes", "", kPrompt + "Q", ""}));
}

TEST(MakeAnnouncement, WritesTwoNewsLinesOrAborts) {
  testing::TestGame t;
  // The first m gets an empty line and aborts, the second is published. The news holds only the
  // second, split into a line naming the nation and a line with the text.
  run(t, "m\rmPeace in our time.\rq");
  EXPECT_EQ(testing::newsLines(t.state),
            (Lines{"--International News Agency Monthly Compendium--", "JAN", "NationA made an announcement:",
                   "--- Peace in our time."}));
  Lines lines = t.terminal.lines();
  EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 5),
            (Lines{kPrompt + "M", "Announcement (75 characters, RETURN aborts): ", "", "Aborted."}));
}

TEST(SendMessage, StoresTheTextForTheChosenNation) {
  testing::TestGame t;
  // Three attempts in one visit: a full message to nation 3, an empty text to nation 4, and an
  // empty answer at the picker. Only the first may be stored, hence the single record expected
  // below.
  run(t, "s3\rMeet me at the border.\rs4\r\rs\rq");
  std::vector<MessageRecord> messages = readMessages(t.state);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text(), "Meet me at the border.");
  EXPECT_EQ(messages[0].sender(), 1);
  EXPECT_EQ(messages[0].recipient(), 3);
  EXPECT_TRUE(printed(t, "Type in message now (75 characters, RETURN to abort):"));
  EXPECT_TRUE(printed(t, "Aborted."));
}

TEST(ListNations, HeadingInGreenAndTheRegionsOfEach) {
  testing::TestGame t;
  // Every region is given to nation 3 or 4, so the number of region lines is known, and nations 1
  // and 2 show that a nation without land still gets its heading.
  for (int r = 1; r <= kRegions; ++r) t.state.region(r).setOwner(r <= 2 ? 3 : 4);
  t.terminal.type("lq");
  runDiplomacyDepartment(t.game);
  Lines lines = t.terminal.lines();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 8),
            (Lines{"NationA controls:", "NationB controls:", "NationC controls:", "   Region1", "   Region2",
                   "NationD controls:"}));
  // Two lines up to the echoed L, twenty headings, eighty regions, and three closing lines: a
  // blank, the prompt with Q and the empty rest.
  EXPECT_EQ(lines.size(), 2u + 20u + 80u + 3u);
  // The grey mark comes once, before the first region, and not again before the second: a colour
  // mark is expected only where the colour changes.
  EXPECT_NE(t.terminal.output.find("{c2}NationC controls:\r\n{c7}   Region1\r\n   Region2\r\n{c2}NationD"),
            std::string::npos);
}

TEST(ViewRelationships, TableWithMarksAndThePlayersColumnInRed) {
  // The player is nation 2 here, so the red column and the red row fall in different places from
  // the row that carries the marks.
  testing::TestGame t(2);
  t.state.nation(1).setRelation(2, 'A');
  t.state.nation(1).setRelation(3, 'F');
  t.state.nation(1).setRelation(4, 'H');
  t.state.nation(1).setRelation(5, 'W');
  t.terminal.type("vq");
  runDiplomacyDepartment(t.game);
  Lines lines = t.terminal.lines();
  ASSERT_EQ(lines.size(), 2u + 2u + 20u + 4u);
  const std::string dots17 = ". . . . . . . . . . . . . . . . . ";
  EXPECT_EQ(lines[2], "                       Nation   1 2 3 4 5 6 7 8 9 1 1 1 1 1 1 1 1 1 1 2");
  EXPECT_EQ(lines[3], "                       ======                     0 1 2 3 4 5 6 7 8 9 0");
  // Each cell is two characters wide, so cutting 2 * 2 characters leaves 15 of the 17 dots. With
  // the blank own cell and the four marks that makes 20 cells.
  EXPECT_EQ(lines[4], "                  NationA( 1)     A F H W " + dots17.substr(2 * 2));
  EXPECT_EQ(lines[5], "                  NationB( 2)   .   " + dots17 + ". ");  // own column blank
  EXPECT_EQ(lines[23], "                  NationT(20)   . . " + dots17 + "  ");
  EXPECT_EQ(lines[24], "A=Allied F=Friendly .=Neutral H=Hostile W=Warring");
  // The player's column is red in other rows, the player's whole row red.
  EXPECT_NE(t.terminal.output.find("NationA( 1)     {c4}A {c7}F H"), std::string::npos);
  // The red mark stands before the padding and the name, and no grey follows within the row: in
  // the player's own row the column is not coloured separately.
  EXPECT_NE(t.terminal.output.find("{c4}                  NationB( 2)   .   . "), std::string::npos);
  // Grey has to be restored at the end of the red row, before the line break, or nation 3's row
  // would start in red.
  EXPECT_NE(t.terminal.output.find(". . {c7}\r{c7}\n                  NationC"), std::string::npos);
}

TEST(Abdicate, QuitterGivesTheNationUpAndBarsTheCaller) {
  struct Case {
    const char* typed;
    bool ownsRegions;
    const char* leader;  // afterwards
    bool barred;
  };
  const Case cases[] = {
      {"i'm a quitter", true, "&&&", true},       // lower case is upper-cased on input
      {"I'M A QUITTER", false, "NOBODY", true},   // a nation without land is never offered again
      {"I'M A QUITTE", true, "John Doe #1", false},  // anything else does nothing
      {"", true, "John Doe #1", false},
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    // The console is started before the visit in the tests that expect a caller to be barred; the
    // name expected in the trashcan file is the caller's, here the same as the leader's.
    t.console.consoleStart();
    t.state.nation(1).setLeaderName("John Doe #1");
    // Moving regions 1 to 4 to nation 2 leaves the player without land, which decides between the
    // two leader names: "&&&" with land, "NOBODY" without.
    if (!c.ownsRegions)
      for (int r = 1; r <= 4; ++r) t.state.region(r).setOwner(2);
    run(t, std::string("a") + c.typed + "\rq");
    EXPECT_EQ(t.state.nation(1).leaderName(), c.leader) << c.typed;
    // Barring does not depend on land: both successful cases leave one name in the file, and a
    // near miss leaves none.
    EXPECT_EQ(barredNames(t.state), c.barred ? Lines{"John Doe #1"} : Lines{}) << c.typed;
    EXPECT_EQ(printed(t, "Now slink off to the main menu and hit \"Q\""), c.barred) << c.typed;
    EXPECT_TRUE(printed(t, "If you really wish to abdicate, type \"I'M A QUITTER\""));
    EXPECT_EQ(t.state.playerNation, 1);
  }
}

TEST(ChangeName, Intended_ANewNameIsNotCheckedAgainstOtherNations) {
  testing::TestGame t(3);
  // The picker takes a name as well as a number. After the change two nations are called NationB,
  // so the answer has two possible matches.
  run(t, "cNationB\ry" "s" "NationB\r" "Hello\rq");
  EXPECT_EQ(t.state.nation(3).nationName(), "NationB");
  EXPECT_EQ(t.state.nation(2).nationName(), "NationB");
  // Nation 3 now shares nation 2's name but is not a candidate of its own
  // question: the name names nation 2.
  std::vector<MessageRecord> messages = readMessages(t.state);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].recipient(), 2);
}

TEST(Abdicate, Intended_TheVisitGoesOnForTheNationGivenUp) {
  testing::TestGame t;
  t.console.consoleStart();
  t.state.nation(1).setLeaderName("John Doe #1");
  // One visit abdicates, then sets a posture and renames the nation. The later commands still act
  // on nation 1, because playerNation is not changed by giving the nation up.
  run(t, "aI'M A QUITTER\rd2\rfcOld Land\ryq");
  EXPECT_EQ(t.state.playerNation, 1);
  EXPECT_EQ(t.state.nation(1).leaderName(), "&&&");
  EXPECT_EQ(t.state.nation(1).relation(2), 'F');
  EXPECT_EQ(t.state.nation(1).nationName(), "Old Land");
  EXPECT_EQ(barredNames(t.state), Lines{"John Doe #1"});
}

TEST(Abdicate, HiddenCommandIsOffWithoutASetting) {
  for (const char* typed : {"ZXCVBN", ""}) {  // no word set: neither answer asks anything
    testing::TestGame t;
    run(t, std::string("a") + typed + "\rq");
    EXPECT_EQ(t.state.playerNation, 1);
    EXPECT_EQ(t.terminal.text.find("Run what nation?"), std::string::npos);
  }
}

// The abdication question is the way in: an answer equal to sysopWord, after upper-casing, opens
// the nation picker in place of the abdication. The number chosen becomes playerNation, and the
// leader name of that nation stays as it was.
TEST(Abdicate, HiddenCommandWithTheSettingRunsAnotherNation) {
  testing::TestGame t;
  t.game.sysopWord = "ZXCVBN";
  t.state.nation(5).setLeaderName("Jane Roe #1");
  run(t, "azxcvbn\r5\rq");
  EXPECT_EQ(t.state.playerNation, 5);
  EXPECT_EQ(t.state.nation(5).leaderName(), "Jane Roe #1");
  EXPECT_TRUE(printed(t, "Run what nation? [? for list, Q aborts] 5"));

  testing::TestGame u;
  u.game.sysopWord = "ZXCVBN";
  run(u, "aZXCVBN\rq\rq");  // abort keeps the nation
  EXPECT_EQ(u.state.playerNation, 1);
  EXPECT_EQ(u.state.nation(1).leaderName(), "&&&");
}

// Each command's exchange with its colours and line kinds: everything after
// the first menu prompt line, up to the newline before the next prompt.
TEST(DiplomacyExchanges, ColoursAndLineKinds) {
  struct Case {
    const char* keys;     // one command, then Q at the menu
    char mineToThree;     // the player's posture toward nation 3 before
    Lines marked;         // "\r{c7}" ends a printed line, "\r" a list line
    int listLines;
  };
  const std::string posture3 = "{c4}New diplomatic posture toward NationC [A,F,H,N,Q,W,?] {c7}";
  const std::string pick3 = "{c7}Change diplomatic relations with what nation? [? for list, Q aborts] 3\r{c7}";
  // The script for each case holds exactly one command, so whatever lies between the two menu
  // prompts belongs to that command.
  const Case cases[] = {
      // the posture question's list, then Friendly
      {"d3\r?fq",
       'N',
       {pick3, posture3 + "?\r{c7}", "[A]llied\r", "[F]riendly\r", "[H]ostile\r", "[N]eutral\r", "[Q]uit\r",
        "at [W]ar\r", posture3 + "F\r{c7}"},
       6},
      // an alliance with a Neutral nation is refused
      {"d3\raq", 'N', {pick3, posture3 + "A\r{c7}", "NationC is not friendly towards you.\r{c7}"}, 0},
      // war on a nation the player is already at war with
      {"d3\rwq", 'W', {pick3, posture3 + "W\r{c7}", "Already at war.\r{c7}"}, 0},
      // a new name: red prompt, grey question, cyan answer
      {"cAbc\ryq",
       'N',
       {"{c4}Enter new name for NationA:  {c7}Abc\r{c7}", "New name will be Abc\r{c7}",
        "{c7}Is this what you want? {c3}Yes\r{c7}"},
       0},
      {"cAb\rq", 'N', {"{c4}Enter new name for NationA:  {c7}Ab\r{c7}", "Aborted.  Name must be at least 3 characters.\r{c7}"}, 0},
      // an empty announcement
      {"m\rq", 'N', {"Announcement (75 characters, RETURN aborts): \r{c7}", "\r{c7}", "Aborted.\r{c7}"}, 0},
      {"s3\rHi\rq",
       'N',
       {"{c7}Send message to what nation? [? for list, Q aborts] 3\r{c7}",
        "Type in message now (75 characters, RETURN to abort):\r{c7}", "Hi\r{c7}"},
       0},
      {"ano\rq", 'N', {"If you really wish to abdicate, type \"I'M A QUITTER\"\r{c7}", "NO\r{c7}"}, 0},
      {"aI'M A QUITTER\rq",
       'N',
       {"If you really wish to abdicate, type \"I'M A QUITTER\"\r{c7}", "I'M A QUITTER\r{c7}",
        "Now slink off to the main menu and hit \"Q\"\r{c7}"},
       0},
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    t.console.consoleStart();
    // Set for every case, though only the posture commands read it; W is what makes the second
    // declaration of war an "Already at war."
    t.state.nation(1).setRelation(3, c.mineToThree);
    run(t, c.keys);
    Lines marked = testing::markedLines(t.terminal);
    // Two lines before the exchange and three after it are cut off below, so fewer than five would
    // make the iterators cross.
    ASSERT_GE(marked.size(), 5u) << c.keys;
    EXPECT_EQ(marked[1], "{c4}" + kPrompt + "{c7}" + std::string(1, upperCase(c.keys[0])) + "\r{c7}") << c.keys;
    // In the first case the six entries ending in a bare "\r" are the six counted in listLines;
    // the other lines end with the grey mark and are not counted.
    EXPECT_EQ(Lines(marked.begin() + 2, marked.end() - 3), c.marked) << c.keys;
    EXPECT_EQ(Lines(marked.end() - 3, marked.end()), (Lines{"\r{c7}", "{c4}" + kPrompt + "{c7}Q\r{c7}", ""}))
        << c.keys;
    EXPECT_EQ(t.terminal.listLines, c.listLines) << c.keys;
  }
}

TEST(DiplomacyExchanges, ListsCountTheirLines) {
  struct Case {
    const char* keys;
    int listLines;
  };
  // The plain text of a list line and a printed line can look the same, so the counter is checked
  // on its own: nine menu choices, 20 + 80 lines for the nations, one legend.
  const Case cases[] = {
      {"?q", 9},    // the menu's choices
      {"lq", 100},  // twenty headings and eighty regions
      {"vq", 1},    // the table rows are sent raw; only the legend is a list line
  };
  for (const Case& c : cases) {
    testing::TestGame t;
    run(t, c.keys);
    EXPECT_EQ(t.terminal.listLines, c.listLines) << c.keys;
  }
}

TEST(ViewRelationships, HeadingsArePrintedLinesAndRowsEndWithANewLine) {
  testing::TestGame t;
  run(t, "vq");
  Lines marked = testing::markedLines(t.terminal);
  // The 28 lines are two up to the echoed V, two headings, twenty rows, the legend and three
  // closing lines.
  ASSERT_EQ(marked.size(), 28u);
  EXPECT_EQ(marked[2], "                       Nation   1 2 3 4 5 6 7 8 9 1 1 1 1 1 1 1 1 1 1 2\r{c7}");
  EXPECT_EQ(marked[3], "                       ======                     0 1 2 3 4 5 6 7 8 9 0\r{c7}");
  const std::string dots = ". . . . . . . . . . . . . . . . . . ";  // 18 cells
  // With no postures set the row is all dots: a blank own cell, 18 dots and one more make 20
  // cells. The player is nation 1, so this whole row is red and returns to grey before the line
  // ends.
  EXPECT_EQ(marked[4], "{c4}                  NationA( 1)     " + dots + ". {c7}\r{c7}");
  // Only the first cell is red here, being the player's column; the blank own cell of nation 2
  // follows it.
  EXPECT_EQ(marked[5], "                  NationB( 2)   {c4}. {c7}  " + dots + "\r{c7}");
  // The bare "\r" without a grey mark is what tells the legend, a list line, from the headings
  // above the table.
  EXPECT_EQ(marked[24], "A=Allied F=Friendly .=Neutral H=Hostile W=Warring\r");
}

}  // namespace
}  // namespace realm
