/*
 * Runs the interactive settings editor against a scripted keyboard and checks the resulting
 * DoorConfig and the recorded screen. A test queues its answers in a LocalScript, calls
 * setupEditor with the script's teletype and then looks at the settings, the recorded lines or the
 * answers left unread. The keys must be queued before the call, because the editor runs until it
 * is told to quit or the keyboard is gone. Positions in the record build on a menu of 21 lines: 19
 * items, a blank one and the selection prompt.
 */
#include <gtest/gtest.h>

#include "door/config/door_config_io.hpp"
#include "door/config/setup_editor.hpp"
#include "door/local_script.hpp"

namespace realm {
namespace {

using testing::LocalScript;

// The menu for a default DoorConfig, without the selection prompt that follows it. A default that
// changes in DoorConfig has to change here too. The entry at index n belongs to item n + 1.
const std::vector<std::string> kDefaultMenu = {
    "{clear} 1. Sysops first name........ ARLEN",
    " 2. Sysops last name......... HOBART",
    " 3. BBS name................. The Not-Yet-Named bbs",
    " 4. BBS software............. Kelpbbs 2.0",
    " 5. Communications port...... COM1",
    " 6. Status line.............. Yes",
    " 7. Foreground color......... 7",
    " 8. Background color......... 0",
    " 9. Status line foreground... 0",
    "10. Status line background... 7",
    "11. Use CTS checking......... Yes",
    "12. Use DSR checking......... Yes",
    "13. Use XON/XOFF flow ctrl... Yes",
    "14. Input buffer size........ 1024",
    "15. Output buffer size....... 1024",
    "16. Prompt input foreground.. 0",
    "17. Prompt input background.. 7",
    "18. Prompt answer foreground. 15",
    "19. Local display type....... Color",
    "",
};

// The typed letter is echoed after the prompt as it was typed, so the last line ends in a small q.
// Comparing the whole record also shows that leaving draws nothing more.
TEST(SetupEditor, MenuShowsEveryItemAndQLeaves) {
  LocalScript local;
  local.type("q");
  DoorConfig config;
  setupEditor(config, local.teletype);
  std::vector<std::string> expected = kDefaultMenu;
  expected.push_back("Selection or [Q] to quit? q");
  EXPECT_EQ(local.lines(), expected);
  EXPECT_EQ(config, DoorConfig{});
}

// Each row starts from default settings, so a row that expects a default again, such as type 1
// after the answer 12, shows that the answer was turned down.
TEST(SetupEditor, AnswersChangeTheirItems) {
  struct Row {
    const char* what;
    // Read in order; a row may hold several pairs, such as 6, no, 6, y, to move a setting off its
    // default before putting it back.
    std::vector<std::string> keys;  // selection and answer, before the final Q
    void (*expect)(const DoorConfig&);
  };
  // A colour keeps one byte, so 257 becomes 257 - 256 = 1; a buffer size keeps 16 bits, so 70000
  // becomes 70000 - 65536 = 4464. Types and ports out of range keep the old value, while text
  // given to a colour or buffer size is stored as 0.
  const Row kRows[] = {
      {"first name cut to 30", {"1", std::string(40, 'a')},
       [](const DoorConfig& c) { EXPECT_EQ(c.sysopFirstName, std::string(30, 'a')); }},
      {"last name", {"2", "Smith"}, [](const DoorConfig& c) { EXPECT_EQ(c.sysopLastName, "Smith"); }},
      {"last name cut to 30", {"2", std::string(40, 'c')},
       [](const DoorConfig& c) { EXPECT_EQ(c.sysopLastName, std::string(30, 'c')); }},
      {"BBS name cut to 70", {"3", std::string(80, 'b')},
       [](const DoorConfig& c) { EXPECT_EQ(c.bbsName, std::string(70, 'b')); }},
      {"type 7", {"4", "7"}, [](const DoorConfig& c) { EXPECT_EQ(c.bbsType, 7); }},
      {"type 8 is DOOR32.SYS", {"4", "8"}, [](const DoorConfig& c) { EXPECT_EQ(c.bbsType, 8); }},
      {"type 9 is DOOR.SYS", {"4", "9"}, [](const DoorConfig& c) { EXPECT_EQ(c.bbsType, 9); }},
      {"type answer 12 keeps the type", {"4", "12"}, [](const DoorConfig& c) { EXPECT_EQ(c.bbsType, 1); }},
      {"type answer 0 keeps the type", {"4", "0"}, [](const DoorConfig& c) { EXPECT_EQ(c.bbsType, 1); }},
      {"port 0 is variable", {"5", "0"}, [](const DoorConfig& c) { EXPECT_EQ(c.comPort, 0); }},
      {"port 5 keeps the port", {"5", "5"}, [](const DoorConfig& c) { EXPECT_EQ(c.comPort, 1); }},
      {"status line N turns it off", {"6", "N"}, [](const DoorConfig& c) { EXPECT_FALSE(c.statusLine); }},
      {"status line off then y on", {"6", "no", "6", "y"}, [](const DoorConfig& c) { EXPECT_TRUE(c.statusLine); }},
      {"foreground 14", {"7", "14"}, [](const DoorConfig& c) { EXPECT_EQ(c.foreground, 14); }},
      {"background keeps the low 8 bits of 257", {"8", "257"}, [](const DoorConfig& c) { EXPECT_EQ(c.background, 1); }},
      {"status foreground not a number gives 0", {"9", "red"}, [](const DoorConfig& c) { EXPECT_EQ(c.statusForeground, 0); }},
      {"status background", {"10", "3"}, [](const DoorConfig& c) { EXPECT_EQ(c.statusBackground, 3); }},
      {"CTS no", {"11", "x"}, [](const DoorConfig& c) { EXPECT_FALSE(c.ctsChecking); }},
      {"DSR no", {"12", "N"}, [](const DoorConfig& c) { EXPECT_FALSE(c.dsrChecking); }},
      {"XON/XOFF yes", {"13", "n", "13", "Yes"}, [](const DoorConfig& c) { EXPECT_TRUE(c.xonXoff); }},
      {"input buffer abc gives 0", {"14", "abc"}, [](const DoorConfig& c) { EXPECT_EQ(c.inputBufferSize, 0); }},
      {"output buffer 2048", {"15", "2048"}, [](const DoorConfig& c) { EXPECT_EQ(c.outputBufferSize, 2048); }},
      {"prompt foreground", {"16", "9"}, [](const DoorConfig& c) { EXPECT_EQ(c.promptForeground, 9); }},
      {"prompt background", {"17", "2"}, [](const DoorConfig& c) { EXPECT_EQ(c.promptBackground, 2); }},
      {"prompt answer foreground", {"18", "11"}, [](const DoorConfig& c) { EXPECT_EQ(c.promptAnswerForeground, 11); }},
      {"mono display", {"19", "M"}, [](const DoorConfig& c) { EXPECT_FALSE(c.colourDisplay); }},
      {"colour display", {"19", "m", "19", "c"}, [](const DoorConfig& c) { EXPECT_TRUE(c.colourDisplay); }},
      // an answer of Q is only an answer: the editor goes on to the final Q
      {"a Q answer to item 1 is the name", {"1", "Q"}, [](const DoorConfig& c) { EXPECT_EQ(c.sysopFirstName, "Q"); }},
      {"a q answer to item 4 keeps the type", {"4", "q"}, [](const DoorConfig& c) { EXPECT_EQ(c.bbsType, 1); }},
      {"a Q answer to a number item is 0", {"7", "Q"}, [](const DoorConfig& c) { EXPECT_EQ(c.foreground, 0); }},
      {"a Q answer to a yes/no item is no", {"11", "Q"}, [](const DoorConfig& c) { EXPECT_FALSE(c.ctsChecking); }},
      // only the first character of a yes/no answer counts
      {"status line yes please", {"6", "no", "6", "yes please"}, [](const DoorConfig& c) { EXPECT_TRUE(c.statusLine); }},
      {"status line blank then Y is no", {"6", " Y"}, [](const DoorConfig& c) { EXPECT_FALSE(c.statusLine); }},
      // buffer sizes have no range limit and keep the low 16 bits, signed
      {"input buffer 70000 keeps 4464", {"14", "70000"}, [](const DoorConfig& c) { EXPECT_EQ(c.inputBufferSize, 4464); }},
      {"output buffer -1", {"15", "-1"}, [](const DoorConfig& c) { EXPECT_EQ(c.outputBufferSize, -1); }},
      {"an unknown selection changes nothing", {"20"}, [](const DoorConfig& c) { EXPECT_EQ(c, DoorConfig{}); }},
      {"selections compare exactly: 07 is not 7", {"07"}, [](const DoorConfig& c) { EXPECT_EQ(c, DoorConfig{}); }},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    LocalScript local;
    for (const std::string& key : row.keys) local.type(key);
    local.type("Q");
    DoorConfig config;
    setupEditor(config, local.teletype);
    // Nothing left over means the editor read the whole script, the final Q included. Had the
    // answer Q to item 1 ended the editor, the final Q would still be queued here.
    EXPECT_TRUE(local.typed.empty());
    row.expect(config);
  }
}

// The answer 5 is also the number of the port item. If it were compared with the selections again
// after item 4, the port screen would open; the unchanged port and the exact line count below rule
// that out.
TEST(SetupEditor, ItemFourAnsweredFiveDoesNotOpenItemFive) {
  LocalScript local;
  local.type("4").type("5").type("Q");
  DoorConfig config;
  setupEditor(config, local.teletype);
  EXPECT_EQ(config.bbsType, 5);
  EXPECT_EQ(config.comPort, 1);
  std::vector<std::string> lines = local.lines();
  // The first menu fills indices 0 to 20, so the item screen starts at 21; its 14 lines end before
  // 35, where the second menu begins.
  std::vector<std::string> itemScreen(lines.begin() + 21, lines.begin() + 35);
  EXPECT_EQ(itemScreen, (std::vector<std::string>{
                            "{clear}Please enter the type of bbs software that your system uses:",
                            "",
                            "          1. Kelpbbs version 2.0 and above",
                            "          2. Rbbs-pc version 15.1 and lower (uses messages file)",
                            "          3. QuickBBS",
                            "          4. PC-Board (not supported yet)",
                            "          5. WWIV (not supported yet)",
                            "          6. OPUS (not supported yet)",
                            "          7. Rbbs-pc version 16.1 and above (uses dorinfo.def)",
                            "          8. Door32.sys (Synchronet, Mystic, ENiGMA and others)",
                            "          9. Door.sys (52-line or 31-line form)",
                            "",
                            "Enter your selection (number only)",
                            ">5",
                        }));
  // Then the menu again, showing the new type, and the Q.
  EXPECT_EQ(lines[35 + 3], " 4. BBS software............. WWIV");
  EXPECT_EQ(lines.back(), "Selection or [Q] to quit? Q");
  EXPECT_EQ(lines.size(), 35u + 21u);
}

TEST(SetupEditor, PortAndStatusLineScreens) {
  LocalScript local;
  local.type("5").type("3").type("6").type("N").type("Q");
  DoorConfig config;
  setupEditor(config, local.teletype);
  std::vector<std::string> lines = local.lines();
  std::vector<std::string> portScreen(lines.begin() + 21, lines.begin() + 31);
  EXPECT_EQ(portScreen, (std::vector<std::string>{
                            "{clear}Enter the com port your system will be using:",
                            "",
                            "              0. Variable - determined from bbs config file",
                            "              1. COM1",
                            "              2. COM2",
                            "              3. COM3",
                            "              4. COM4",
                            "",
                            "Enter the com port to use.",
                            ">3",
                        }));
  // The port screen's 10 lines end at index 30, so the second menu starts at 31, and item 5 is at
  // index 4 within it.
  EXPECT_EQ(lines[31 + 4], " 5. Communications port...... COM3");
  // The second menu's 21 lines end at index 51, so the status screen takes the five lines from 52
  // to 56.
  std::vector<std::string> statusScreen(lines.begin() + 52, lines.begin() + 57);
  EXPECT_EQ(statusScreen, (std::vector<std::string>{
                              "{clear}The status line is displayed on line 25 of the screen and includes",
                              "The players name, time left, and the current time and date.",
                              "",
                              "Do you wish to enable the status line?",
                              ">N",
                          }));
  EXPECT_FALSE(config.statusLine);
}

// One answer, C, serves for all the rows, since only the question and the echo are checked. For
// item 19 it must not be Q, which would end the editor there.
TEST(SetupEditor, QuestionsOfTheSimpleItems) {
  struct Row {
    const char* selection;
    const char* question;
  };
  // Items 4, 5 and 6 are left out because their screens have several lines; the two tests above
  // compare those whole.
  const Row kRows[] = {
      {"1", "Please enter the first name of the sysop of the bulletin board system"},
      {"2", "Please enter the last name of the sysop of the bulletin board system"},
      {"3", "What is the name of the bulletin board system?"},
      {"7", "Enter the default foreground color: "},
      {"8", "Enter the default background color: "},
      {"9", "Enter the status line foreground color: "},
      {"10", "Enter the status line background color: "},
      {"11", "Use CTS checking?"},
      {"12", "Use DSR checking?"},
      {"13", "Use XON/XOFF flow control?"},
      {"14", "Size of input buffer in bytes?"},
      {"15", "Size of output buffer in bytes?"},
      {"16", "Color of prompt routine foreground (0-15) ?"},
      {"17", "Color of prompt routine background (0-7) ?"},
      {"18", "Color of prompt routine answer foreground (0-7) ?"},
      {"19", "Are you using a (C)olor or (M)ono display ? "},
  };
  for (const Row& row : kRows) {
    LocalScript local;
    local.type(row.selection).type("C").type("Q");
    DoorConfig config;
    setupEditor(config, local.teletype);
    std::vector<std::string> lines = local.lines();
    // Stops the test before the fixed indices below could reach past the end: 21 menu lines, the
    // question and the echoed answer make 23.
    ASSERT_GE(lines.size(), 23u);
    EXPECT_EQ(lines[20], std::string("Selection or [Q] to quit? ") + row.selection);
    EXPECT_EQ(lines[21], std::string("{clear}") + row.question);
    EXPECT_EQ(lines[22], ">C");
  }
}

// Intended: the answer to item 19 takes the place of the selection.
TEST(SetupEditor, Item19AnswerTakesThePlaceOfTheSelection) {
  // Two further answers are queued only to be left behind: 2 of the 4 remain once 19 and the Q are
  // read. The answer is still applied to the display type, which is no longer colour.
  for (const char* answer : {"Q", "q"}) {
    LocalScript local;
    local.type("19").type(answer).type("1").type("never read");
    DoorConfig config;
    setupEditor(config, local.teletype);
    EXPECT_FALSE(config.colourDisplay);
    EXPECT_EQ(local.typed.size(), 2u) << "the editor went on after " << answer;
    EXPECT_EQ(local.lines().back(), std::string(">") + answer);
  }
  // Any other answer, even a selection's number, only redraws the menu.
  LocalScript local;
  local.type("19").type("5").type("Q");
  DoorConfig config;
  setupEditor(config, local.teletype);
  EXPECT_EQ(config.comPort, 1);
  // Had 5 opened the port screen, the Q would have been its answer and the last line would read
  // >Q.
  EXPECT_EQ(local.lines().back(), "Selection or [Q] to quit? Q");
}

// With the script used up, the colour answer is missing and counts as 0, so the foreground moves
// from its default 7. The call must still return, since no Q will ever come to end it.
TEST(SetupEditor, AKeyboardThatGoesAwayEndsTheEditor) {
  LocalScript local;
  local.type("7");  // then nothing more
  DoorConfig config;
  setupEditor(config, local.teletype);
  EXPECT_EQ(config.foreground, 0);
  EXPECT_TRUE(local.teletype.keyboardClosed());
}

TEST(SetupEditor, AnUnsetTypeIsShownAsNotSet) {
  LocalScript local;
  local.type("Q");
  DoorConfig config;
  // 0 is what an unusable type or port line in Config.dor leaves behind, so the editor has to be
  // able to show it.
  config.bbsType = 0;
  config.comPort = 0;
  setupEditor(config, local.teletype);
  EXPECT_EQ(local.lines()[3], " 4. BBS software............. Not set");
  EXPECT_EQ(local.lines()[4], " 5. Communications port...... Variable");
  // An unset type has no name to add, so its saved line is the bare number, where type 5 would be
  // saved as 5 WWIV.
  EXPECT_EQ(configLines(config)[3], "0");
}

}  // namespace
}  // namespace realm
