/*
 * Puts the sysop's hot keys and the chat through a scripted terminal and checks both ends: the
 * rows on the local screen and the text or calls on the caller's line. Most tests queue keys and
 * then call getKey(), which carries out a hot key and reads on until an ordinary key lets it
 * return, hence the closing "q". Whatever must happen while the code is waiting goes into
 * rig.wait.steps, taken in order as the waits come. A step can therefore look at a panel that is
 * gone again once the call returns.
 */
#include <gtest/gtest.h>

#include "door/door_rig.hpp"
#include "door/terminal/remote_terminal.hpp"

namespace realm {
namespace {

using testing::DoorRig;
using testing::exitCode;

// --- Hot keys -----------------------------------------------------------------

TEST(HotKeys, HelpPanelIsShownAndTheScreenPutBackExactly) {
  DoorRig rig;
  rig.terminal.setLocalForeground(12);
  rig.terminal.sendText("Some text\r\nand more");
  const ScreenSnapshot before = rig.screen.save();
  std::vector<std::string> shown;
  // Runs while the panel waits for its key, the one moment when its rows can be read; the key
  // pressed at the end lets the panel close.
  rig.wait.steps.push_back([&] {
    for (int r = 1; r <= 20; ++r) shown.push_back(rig.row(r));
    rig.keyboard.extended(59);  // any key, extended too
  });
  rig.terminal.sysopDesk().showHelpPanel();
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "                         - - - Hostlink Help - - -",
                       "",
                       "             ALT-I  System info        ALT-C  Forced chat mode",
                       "             UP-ARR Time limit + 2     DN-ARR Time limit - 2",
                       "             ALT-D  Drop to DOS        ALT-H  Help",
                       "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                       "                       - Any key to continue -"}));
  EXPECT_EQ(rig.screen.save(), before);
  // The closing key must be taken whole: a code left behind would be read as the next key.
  EXPECT_TRUE(rig.keyboard.codes.empty());
}

TEST(HotKeys, MendedACallerWhoHangsUpWhileAPanelIsOpenEndsTheVisit) {
  for (int scan : {35, 23}) {  // the help panel, system information
    SCOPED_TRACE(scan);
    DoorRig rig;
    rig.keyboard.extended(scan);
    // No key is queued after the hot key, so only the lost carrier can end the panel's wait.
    rig.wait.steps.push_back([&rig] { rig.line.carrier = false; });
    EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
    // A single entry also shows that the loss is noticed after the first wait, without a second
    // one.
    EXPECT_EQ(rig.wait.timeouts, std::vector<int>{1000});  // the panel's wait looks again each second
  }
}

TEST(HotKeys, AltHTellsTheCallerFirst) {
  DoorRig rig;
  rig.keyboard.extended(35);
  rig.keyboard.type(" q");  // the panel's key, then the key read
  EXPECT_EQ(rig.terminal.getKey(), 'q');
  // An exact match: the caller gets the notice and nothing of the panel, which stays on the local
  // screen.
  EXPECT_EQ(rig.line.all(), "\r\nSysop using system, please stand-by....\r\n");
}

TEST(HotKeys, SystemInformation) {
  DoorRig rig;
  rig.caller.timeCredit = 4;
  // Ten minutes of the visit are used, so the "Time-left" row shows 60 + 4 credit - 10 = 54, while
  // the "Time left" row keeps the 60 allowed.
  rig.clock.time = TimeOfDay{12, 10, 0, 0};
  std::vector<std::string> shown;
  rig.wait.steps.push_back([&] {
    for (int r = 1; r <= 17; ++r) shown.push_back(rig.row(r));
    rig.keyboard.type("k");
  });
  rig.terminal.sysopDesk().showSystemInfo();
  EXPECT_EQ(shown, (std::vector<std::string>{"",
                                             "- Current system information -",
                                             "",
                                             "    Baud rate: 2400",
                                             "        Local: FALSE",
                                             "     Graphics: 3",
                                             "    Time left: 60",
                                             "     Com Port: 1",
                                             "         User: MARY JONES",
                                             " Access level: 50",
                                             "  Time-credit: 4",
                                             "    Time-left: 54",
                                             "  Node number: 1",
                                             "",
                                             "  - - - Hit any key - - -",
                                             "",
                                             ""}));
  EXPECT_EQ(rig.line.all(), "\r\nSysop using system, please stand-by....\r\n");
  EXPECT_EQ(rig.row(2), "Sysop using system, please stand-by....");  // the screen is back
}

TEST(HotKeys, TheShellGetsTheLineAndTheSysopsTerminalBackAndTakesThemAgain) {
  DoorRig rig;
  rig.lineHolder.openLine(2400);
  // Forgets the calls made by opening the line, so that the lists below hold only what the shell
  // causes.
  rig.line.calls.clear();
  rig.terminal.sendText("before");
  std::vector<std::string> callsDuringShell;
  rig.shell.onRun = [&] {
    // Copied while the shell runs, which proves the order: the line is closed and the sysop's
    // terminal released before the shell starts, and neither is taken back until it ends.
    callsDuringShell = rig.line.calls;
    EXPECT_EQ(rig.sysopReleases, 1);
    EXPECT_EQ(rig.sysopRetakes, 0);
    rig.screen.clearWindow();  // the shell's output
  };
  rig.keyboard.extended(32);
  rig.keyboard.type("q");
  EXPECT_EQ(rig.terminal.getKey(), 'q');
  EXPECT_EQ(rig.shell.runs, 1);
  EXPECT_EQ(callsDuringShell, (std::vector<std::string>{"flush", "close"}));
  // The speed has to be set again after reopening, with the 2400 the line was first opened with.
  EXPECT_EQ(rig.line.calls, (std::vector<std::string>{"flush", "close", "open", "speed 2400", "flush"}));
  EXPECT_EQ(rig.sysopRetakes, 1);
  EXPECT_TRUE(rig.lineHolder.lineOpen());
  EXPECT_EQ(rig.line.sent, "before\r\nSysop using system, please stand-by....\r\n");
  EXPECT_EQ(rig.row(3), "Sysop using system, please stand-by....");  // the screen is back
}

TEST(HotKeys, ALineThatCannotBeTakenAgainAfterTheShellIsReported) {
  DoorRig rig;
  rig.lineHolder.openLine(2400);
  // Fails only from inside the shell on, so the line is given up normally and just the reopening
  // goes wrong.
  rig.shell.onRun = [&] { rig.line.openSucceeds = false; };
  rig.keyboard.extended(32);
  rig.keyboard.type("q");
  // Losing the line does not end the visit here: the sysop's next key is still read.
  EXPECT_EQ(rig.terminal.getKey(), 'q');
  EXPECT_FALSE(rig.lineHolder.lineOpen());
  EXPECT_EQ(rig.localMessages.back(), "Somebody stole the Fossil driver! Switching to BIOS comm.");
}

TEST(HotKeys, InLocalModeTheShellLeavesTheLineAlone) {
  DoorRig rig;
  rig.caller.localMode = true;
  rig.keyboard.extended(32);
  rig.keyboard.type("q");
  EXPECT_EQ(rig.terminal.getKey(), 'q');
  EXPECT_EQ(rig.shell.runs, 1);
  // Not even a flush is made, as an empty list shows.
  EXPECT_TRUE(rig.line.calls.empty());
}

TEST(HotKeys, WithoutATerminalOfTheSysopsOwnAltDRunsNoShell) {
  DoorRig rig(false);
  rig.keyboard.extended(32);
  rig.keyboard.type("q");
  // Alt-D is still swallowed: the key returned is the one after it, and the caller gets no notice.
  EXPECT_EQ(rig.terminal.getKey(), 'q');
  EXPECT_EQ(rig.shell.runs, 0);
  EXPECT_EQ(rig.line.all(), "");
}

// --- Chat ---------------------------------------------------------------------

// Runs a chat opened with Alt-C: the sysop's keys, then ESC (sent and
// shown like any key), then "q" for the key the program was waiting for.
void chat(DoorRig& rig, std::string_view keys) {
  rig.keyboard.extended(46);
  rig.keyboard.type(keys);
  rig.keyboard.type("\x1b");
  // Typed only when the queued keys have run out, so getKey() must have left the chat and be
  // waiting again.
  rig.wait.steps.push_back([&rig] { rig.keyboard.type("q"); });
  EXPECT_EQ(rig.terminal.getKey(), 'q');
}

TEST(Chat, ColoursFollowWhoIsTyping) {
  DoorRig rig;
  rig.keyboard.extended(46);
  // Already there when the chat opens, while the sysop's keys come at the first wait; this fixes
  // who types first and so the order of the colours.
  rig.line.incoming = "r";
  rig.wait.steps.push_back([&] { rig.keyboard.type("s\x1b"); });
  rig.wait.steps.push_back([&] { rig.keyboard.type("q"); });
  EXPECT_EQ(rig.terminal.getKey(), 'q');
  // A colour is sent only when the typist changes: the ESC follows the "s" without a new sequence.
  EXPECT_EQ(rig.line.all(),
            "\x1b[01;31m\r\n\r\nChat mode enabled. ESC exits.\r\n\x1b[01;34m"  // header in 12, then 9
            "\x1b[01;33mr"                                                      // the caller in 14
            "\x1b[01;34ms\x1b"                                                  // the sysop in 9, ESC sent too
            "\x1b[00;37m");                                                     // the default colour
}

TEST(Chat, BackspaceErasesOnBothScreens) {
  DoorRig rig;
  chat(rig, "ab\bc");
  // Each backspace goes out as step back, blank, step back, since a bare one would leave the
  // letter standing.
  EXPECT_NE(rig.line.all().find("ab\b \bc"), std::string::npos);
  // Chat text starts on row 4: the header's two line breaks put its text on row 3, and one more
  // follows it.
  EXPECT_EQ(rig.row(4), "ac\x1b");  // the closing ESC is shown as its glyph
}

TEST(Chat, AWordTypedPastColumn75MovesWholeToTheNextLine) {
  DoorRig rig;
  // "ab", backspace, "c" leaves the word "ac", which is then carried over.
  chat(rig, "hello ab\bc" + std::string(67, 'd'));
  EXPECT_EQ(rig.row(4), "hello");
  EXPECT_EQ(rig.row(5), "ac" + std::string(67, 'd') + "\x1b");
  std::string rubOut;
  // The word is 2 + 67 = 69 letters long. Counting the erased "b" as well would make 70 and rub
  // out the blank after "hello".
  for (int i = 0; i < 69; ++i) rubOut += "\b \b";
  EXPECT_NE(rig.line.all().find(std::string(66, 'd') + "d" + rubOut + "\r\nac" + std::string(67, 'd')),
            std::string::npos);
}

TEST(Chat, ALineWithoutBlanksSimplyBreaks) {
  DoorRig rig;
  chat(rig, std::string(75, 'z') + "y");
  // With no blank there is no word to carry over, so all 75 letters stay and only the next one
  // starts a row.
  EXPECT_EQ(rig.row(4), std::string(75, 'z'));
  EXPECT_EQ(rig.row(5), "y\x1b");
}

TEST(Chat, EnterStartsANewLine) {
  DoorRig rig;
  chat(rig, "hi\rthere");
  EXPECT_EQ(rig.row(4), "hi");
  EXPECT_EQ(rig.row(5), "there\x1b");
  // The sysop's Enter is a lone carriage return; the caller must get a line feed too, or "there"
  // would overwrite "hi".
  EXPECT_NE(rig.line.all().find("hi\r\nthere"), std::string::npos);
}

}  // namespace
}  // namespace realm
