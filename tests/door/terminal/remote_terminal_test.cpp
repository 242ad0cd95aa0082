#include "door/terminal/remote_terminal.hpp"

#include <gtest/gtest.h>

#include "door/door_rig.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {
namespace {

using testing::DoorRig;
using testing::exitCode;

int count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// --- Line counting and "<More>" -------------------------------------------

TEST(MorePrompt, ComesAfterEvery23LinesSinceTheClear) {
  DoorRig rig;
  rig.terminal.clearScreens();
  rig.line.incoming = "kk";  // one key for each pause
  for (int i = 1; i <= 22; ++i) rig.terminal.sendLine("line");
  EXPECT_EQ(count(rig.line.all(), "<More>"), 0);
  rig.terminal.sendLine("line 23");
  EXPECT_EQ(rig.line.incoming, "k");
  const std::string afterPause = "line 23\r\n<More>\b\b\b\b\b\b";
  EXPECT_EQ(rig.line.all().substr(rig.line.all().size() - afterPause.size()), afterPause);
  for (int i = 1; i <= 22; ++i) rig.terminal.sendLine("more");
  EXPECT_EQ(count(rig.line.all(), "<More>"), 1);
  rig.terminal.sendLine("more 23");
  EXPECT_EQ(count(rig.line.all(), "<More>"), 2);
  EXPECT_EQ(rig.line.incoming, "");
  // Locally the prompt is blanked at once and the cursor is back where it began.
  EXPECT_EQ(rig.screen.cursorColumn(), 1);
  EXPECT_EQ(rig.row(rig.screen.cursorRow()), "");
}

TEST(MorePrompt, NeverComesWhilePagingIsOffButLinesAreStillCounted) {
  DoorRig rig;
  rig.terminal.setPagingOn(false);
  for (int i = 1; i <= 50; ++i) rig.terminal.sendLine("x");
  EXPECT_EQ(count(rig.line.all(), "<More>"), 0);
  // 50 lines from line 1: the count wrapped twice (after 23 and 46).
  EXPECT_EQ(rig.terminal.lineCount(), 5);
}

TEST(MorePrompt, TextSentWithoutLineEndsIsNotCounted) {
  DoorRig rig;
  for (int i = 1; i <= 30; ++i) rig.terminal.sendText("x\r\n");
  EXPECT_EQ(rig.terminal.lineCount(), 1);
}

// --- Clearing the screen -----------------------------------------------------

TEST(ClearScreens, LinuxAnAnsiCallerGetsTheAnsiClearAfterTheFormFeed) {
  struct Case {
    const char* what;
    int graphicsLevel;
    bool localMode;
    const char* sent;
  } cases[] = {
      // form feed for code page 437 terminals, then clear and home for the rest
      {"ANSI", 3, false, "\f\x1b[2J\x1b[H"},
      {"ANSI, level 4", 4, false, "\f\x1b[2J\x1b[H"},
      // no escape sequence ever reaches a caller without ANSI
      {"plain text", 1, false, "\f"},
      {"graphics without ANSI", 2, false, "\f"},
      {"local mode", 3, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorRig rig;
    rig.caller.graphicsLevel = static_cast<std::int16_t>(c.graphicsLevel);
    rig.caller.ansiCapable = c.graphicsLevel >= 3;
    rig.caller.localMode = c.localMode;
    rig.terminal.sendLine("old screen");
    rig.terminal.sendLine("old screen");
    rig.line.queued.clear();
    rig.terminal.clearScreens();
    EXPECT_EQ(rig.line.all(), c.sent);
    EXPECT_EQ(rig.row(1), "");
    EXPECT_EQ(rig.screen.cursorRow(), 1);
    EXPECT_EQ(rig.terminal.lineCount(), 1);
  }
}

// --- Colours ----------------------------------------------------------------

TEST(Colours, SequencesForTheCallerAndTheLocalAttribute) {
  struct Case {
    bool foreground;     // setForeground, else setBackground
    int graphicsLevel;
    bool localMode;
    int colour;
    const char* sent;    // to the caller
    int localColour;     // local foreground or background afterwards
  } cases[] = {
      {true, 3, false, 14, "\x1b[01;33m", 14},  // bright: the 01 form
      {true, 3, false, 4, "\x1b[00;31m", 4},    // normal: the 00 form
      {true, 3, false, 7, "\x1b[00;37m", 7},    // the default colour
      {true, 3, false, 8, "\x1b[01;30m", 8},    // dark grey is bright black
      {true, 4, false, 1, "\x1b[00;34m", 1},    // level 4 is ANSI too
      {true, 1, false, 14, "", 7},              // plain text: nothing at all, local colour stays
      {true, 2, false, 12, "", 7},              // graphics without ANSI: the same
      {true, 3, true, 14, "", 14},              // local mode: the local screen only
      {false, 3, false, 9, "\x1b[44m", 1},      // 9 is reduced to 1
      {false, 3, false, 8, "\x1b[40m", 0},      // 8 is reduced to 0
      {false, 3, false, 3, "\x1b[46m", 3},      // cyan
      {false, 1, false, 4, "", 0},              // plain text: nothing
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.caller.graphicsLevel = static_cast<std::int16_t>(c.graphicsLevel);
    rig.caller.ansiCapable = c.graphicsLevel >= 3;
    rig.caller.localMode = c.localMode;
    if (c.foreground) {
      rig.terminal.setForeground(c.colour);
      EXPECT_EQ(rig.screen.foreground(), c.localColour) << c.colour;
      EXPECT_EQ(rig.terminal.localForeground(), c.localColour) << c.colour;
    } else {
      rig.terminal.setBackground(c.colour);
      EXPECT_EQ(rig.screen.background(), c.localColour) << c.colour;
    }
    EXPECT_EQ(rig.line.all(), c.sent) << c.colour;
  }
}

TEST(Colours, AMonochromeLocalDisplayRemembersTheColourButShowsNone) {
  DoorRig rig;
  rig.config.colourDisplay = false;
  rig.terminal.setForeground(12);
  EXPECT_EQ(rig.terminal.localForeground(), 12);
  EXPECT_EQ(rig.screen.foreground(), 7);
  EXPECT_EQ(rig.line.all(), "\x1b[01;31m");
}

// --- Keys -------------------------------------------------------------------

TEST(GetKey, DecodesTheCallersCursorKeys) {
  struct Case {
    std::string typed;    // all waiting on the line at once
    std::string keys;     // what successive getKey calls return
  } cases[] = {
      {"\x1b[A", "\x05"},            // up: Ctrl-E
      {"\x1b[B", "\x18"},            // down: Ctrl-X
      {"\x1b[C", "\x04"},            // right: Ctrl-D
      {"\x1b[D", "\x13"},            // left: Ctrl-S
      {"\x1b[2B", "\x18"},           // a digit before the letter is dropped
      {"\x1bx", "\x1bx"},            // ESC and another key: ESC, then the key
      {"\x1b", "\x1b"},              // ESC alone, after the pause
      {"\x1b[Zq", "q"},              // an unknown sequence is swallowed whole
      {"\x1b[1;5Ax", "\x05x"},        // a cursor key with its modifiers
      {"\x1bOAx", "\x05x"},           // application mode's up arrow
      {"\x1bOPx", "x"},               // and another key of that form: none
      {"\x1bO", "\x1bO"},             // ESC and O are ESC and O when no third byte came with them
      // Mended: the rest of a control sequence no key is made of was taken
      // as keys ("1R" of a cursor report answered the next question).
      {"\x1b[7;1Ry", "y"},            // a cursor position report, as late as it comes
      {"\x1b[;Ry", "y"},              // one with no numbers
      {"\x1b[?1;2cy", "y"},           // a device attributes answer
      {"\x1b[" + std::string(20, '9') + ";1Ry", "y"},  // numbers of any length
      {"\x1b[2~y", "y"},              // a key the door has no use for
      {"\x1b[1 qy", "y"},             // intermediates
      {"\x1b[1;1\ry", "\ry"},        // broken off: the byte that cannot go on is a key
      {"\x1b\x0e", "\x1b\x0e"},      // Ctrl-N pushed back after ESC comes through
      {"\x1b\x01q", "\x1bq"},        // Ctrl-A pushed back after ESC does not
      {"\x7f", "\x08"},              // DEL is backspace
      {"\r\nx", "\rx"},              // CR LF is one Enter
      {std::string("\r\0x", 3), "\rx"},  // and so is CR NUL
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.substr(1));
    DoorRig rig;
    rig.line.incoming = c.typed;
    std::string keys;
    for (std::size_t i = 0; i < c.keys.size(); ++i) keys += rig.terminal.getKey();
    EXPECT_EQ(keys, c.keys) << c.typed;
    EXPECT_EQ(rig.line.incoming, "") << c.typed;
    EXPECT_TRUE(rig.terminal.lastKeyRemote()) << c.typed;
  }
}

TEST(GetKey, PausesTwentyMillisecondsAfterEachKeyWithOutputFlushedFirst) {
  DoorRig rig;
  rig.terminal.sendText("Prompt? ");
  rig.line.incoming = "\x1b";
  EXPECT_EQ(rig.terminal.getKey(), 27);
  EXPECT_EQ(rig.clock.delayedMs, 20);
  EXPECT_EQ(rig.line.sent, "Prompt? ");
}

TEST(GetKey, AnEscapeThatBeginsASequenceWaitsForItsRest) {
  DoorRig rig;
  rig.line.incoming = "\x1b[";
  rig.callerTypesLater("A");
  EXPECT_EQ(rig.terminal.getKey(), kKeyUp);
}

TEST(GetKey, IntendedCtrlNAndCtrlAAreNeverReturnedFromEitherSide) {
  DoorRig rig;
  rig.line.incoming = "\x01\x0e";
  rig.keyboard.type("\x0e\x01");
  rig.callerTypesLater("q");
  EXPECT_EQ(rig.terminal.getKey(), 'q');
  EXPECT_TRUE(rig.keyboard.codes.empty());
}

TEST(GetKey, LocalKeysAndExtendedKeysThatAreNotHotKeys) {
  struct Case {
    std::vector<int> codes;  // typed at the local keyboard
    char key;
  } cases[] = {
      {{'a'}, 'a'},
      {{127}, 8},        // DEL is backspace here too
      {{0, 59}, ';'},    // F1 arrives as its scan code
      {{0, 75}, 'K'},    // so does the left arrow
      {{0}, 'z'},        // a 0 alone is no key: the next key counts
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.keyboard.codes.assign(c.codes.begin(), c.codes.end());
    if (c.key == 'z') rig.wait.steps.push_back([&rig] { rig.keyboard.type("z"); });
    EXPECT_EQ(rig.terminal.getKey(), c.key);
    EXPECT_FALSE(rig.terminal.lastKeyRemote());
  }
}

TEST(GetKey, MendedALocalKeyLeavesTheCallersKeyForTheNextRead) {
  DoorRig rig;
  rig.line.incoming = "r";
  rig.keyboard.type("l");
  EXPECT_EQ(rig.terminal.getKey(), 'l');
  EXPECT_FALSE(rig.terminal.lastKeyRemote());
  EXPECT_EQ(rig.terminal.getKey(), 'r');
  EXPECT_TRUE(rig.terminal.lastKeyRemote());
}

TEST(GetKey, KeysFromTheLineAreNeverHotKeys) {
  DoorRig rig;
  rig.line.incoming = std::string(1, '\0') + "\x17";  // 0 and the scan code of Alt-I
  EXPECT_EQ(rig.terminal.getKey(), 0x17);
  EXPECT_EQ(count(rig.line.all(), "Sysop using system"), 0);
}

TEST(WaitKey, SleepsBetweenPassesOnceASecondWithTheStatusLineAndOtherwiseUntilTheTimeLimit) {
  {
    DoorRig rig;
    rig.config.statusLine = true;
    rig.timePasses(1000);
    rig.timePasses(1000);
    rig.callerTypesLater("a");
    EXPECT_EQ(rig.terminal.waitKey(), 'a');
    EXPECT_EQ(rig.wait.timeouts, (std::vector<int>{1000, 1000, 1000}));
  }
  {
    // 60 minutes at 12:00:00, now 12:00:15: the limit falls at 12:59:00.
    DoorRig rig;
    rig.caller.timeAllowed = 60;
    testing::advance(rig.clock, 15000);
    rig.callerTypesLater("a");
    EXPECT_EQ(rig.terminal.waitKey(), 'a');
    EXPECT_EQ(rig.wait.timeouts, (std::vector<int>{59 * 60'000 - 15'000}));
  }
}

// --- Carrier ----------------------------------------------------------------

TEST(Carrier, LossEndsTheProgramWithCodeZeroAndALocalMessageOnly) {
  DoorRig rig;
  rig.terminal.sendText("Your move? ");
  rig.line.carrier = false;
  rig.line.incoming = "x";
  EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
  EXPECT_EQ(rig.row(2), "Carrier Dropped, returning to bbs.");
  EXPECT_EQ(rig.line.incoming, "x");
}

TEST(Carrier, LossNoticedWhileWaiting) {
  DoorRig rig;
  rig.wait.steps.push_back([&rig] { rig.line.carrier = false; });
  EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
}

TEST(Carrier, ALossJustBeforeTheWaitEndsTheVisitWithoutWaiting) {
  // The carrier goes while the door looks for a waiting key, after the
  // test at the top of the pass: with or without the status line (and so
  // with or without a limit on the wait), the door never waits.
  for (bool statusLine : {false, true}) {
    SCOPED_TRACE(statusLine ? "status line on" : "status line off");
    DoorRig rig;
    rig.config.statusLine = statusLine;
    rig.line.onDataReady = [&rig] { rig.line.carrier = false; };
    EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
    EXPECT_TRUE(rig.wait.timeouts.empty());
  }
}

TEST(Carrier, AHangUpSignalEndsTheVisitLikeALostCarrierEvenLocally) {
  DoorRig rig;
  rig.caller.localMode = true;
  rig.wait.steps.push_back([&rig] { rig.wait.hungUp = true; });
  EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
  EXPECT_EQ(rig.row(2), "Carrier Dropped, returning to bbs.");
}

TEST(Carrier, ALocalVisitWhoseKeyboardHasGoneEnds) {
  DoorRig rig;
  rig.caller.localMode = true;
  rig.keyboard.gone = true;
  EXPECT_EQ(exitCode([&] { rig.terminal.getKey(); }), 0);
}

TEST(LocalMode, NothingAtAllGoesToTheLine) {
  DoorRig rig;
  rig.caller.localMode = true;
  rig.line.carrier = false;  // never looked at
  rig.writeFile("HELPBC", "text\r\n");
  rig.terminal.clearScreens();
  rig.terminal.setForeground(14);
  rig.terminal.setBackground(1);
  rig.terminal.sendLine("hello");
  rig.terminal.showFile("HELPB");
  rig.keyboard.type("k");
  EXPECT_EQ(rig.terminal.getKey(), 'k');
  EXPECT_EQ(rig.line.all(), "");
  EXPECT_TRUE(rig.line.calls.empty());
  EXPECT_EQ(rig.row(1), "hello");
  EXPECT_EQ(rig.row(2), "text");
}

// --- Text files ---------------------------------------------------------------

std::string numberedLines(char tag, int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += tag + std::to_string(i) + "\r\n";
  return text;
}

TEST(ShowFile, ChoosesTheVariantOfTheGraphicsLevel) {
  struct Case {
    int graphicsLevel;
    std::vector<std::string> present;  // besides nothing else
    char shown;                        // tag of the file shown
    bool paused;                       // a pause after 23 lines
  } cases[] = {
      {3, {"HELPB", "HELPBC"}, 'c', false},        // ANSI caller: the C file, never paused
      {3, {"HELPB"}, 'b', true},                   // only the base: paused
      {1, {"HELPB", "HELPBC"}, 'b', true},         // plain caller: the base
      {2, {"HELPB", "HELPBG", "HELPBC"}, 'g', false},  // graphics without ANSI: the G file
      {4, {"HELPB", "HELPBC", "HELPBM"}, 'm', true},   // level 4: the M file, paused
      {4, {"HELPB", "HELPBC"}, 'c', false},        // no M file: the C file
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.caller.graphicsLevel = static_cast<std::int16_t>(c.graphicsLevel);
    rig.caller.ansiCapable = c.graphicsLevel >= 3;
    for (const std::string& name : c.present) {
      const char tag = name == "HELPB" ? 'b' : static_cast<char>(std::tolower(name.back()));
      rig.writeFile(name, numberedLines(tag, 30));
    }
    if (c.paused) rig.callerTypesLater("x");
    rig.terminal.showFile("HELPB");
    const std::string sent = rig.line.all();
    EXPECT_EQ(sent.find(std::string(1, c.shown) + "30\r\n") != std::string::npos, true) << c.graphicsLevel;
    EXPECT_EQ(count(sent, "1\r\n"), 3) << c.graphicsLevel;  // lines 1, 11 and 21 of one file only
    if (c.paused) {
      const std::string before = numberedLines(c.shown, 23);
      const std::string rubOut = [] {
        std::string r;
        for (int i = 0; i < 25; ++i) r += "\b \b";
        return r;
      }();
      EXPECT_EQ(sent.substr(0, before.size() + 25 + rubOut.size() + 3),
                before + "Continue,Stop,Non-stop ? " + rubOut + c.shown + "24")
          << c.graphicsLevel;
    } else {
      EXPECT_EQ(sent, numberedLines(c.shown, 30)) << c.graphicsLevel;
    }
  }
}

TEST(ShowFile, AccessLevelLines) {
  struct Case {
    unsigned accessLevel;
    const char* file;
    const char* shown;
  } cases[] = {
      {50, "Open\r\n@050Secret\r\nEnd\r\n", "Open\r\nSecret\r\nEnd\r\n"},  // level reached
      {49, "Open\r\n@050Secret\r\nEnd\r\n", "Open\r\nEnd\r\n"},            // one short: hidden
      {0, "@abcX\r\n", "X\r\n"},                                            // not a number: 0
      {10, "a@050b\r\n", "a@050b\r\n"},                                     // only at column 1
      {10, "@999Last", ""},                                                 // hidden to the end of the file
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.caller.accessLevel = static_cast<std::uint16_t>(c.accessLevel);
    rig.writeFile("HELPIC", c.file);
    rig.terminal.showFile("HELPI");
    EXPECT_EQ(rig.line.all(), c.shown) << c.file;
  }
}

TEST(ShowFile, AHiddenLineStillCountsTowardThePage) {
  DoorRig rig;
  rig.caller.graphicsLevel = 1;
  rig.caller.ansiCapable = false;
  rig.caller.accessLevel = 10;
  rig.writeFile("HISTORY", "@050hidden\r\n" + numberedLines('l', 30));
  rig.callerTypesLater("x");
  rig.terminal.showFile("HISTORY");
  EXPECT_EQ(rig.line.all().substr(0, numberedLines('l', 22).size() + 25),
            numberedLines('l', 22) + "Continue,Stop,Non-stop ? ");
}

TEST(ShowFile, AnswersAtThePause) {
  struct Case {
    const char* answer;
    int prompts;       // pauses in a 60-line file
    const char* ends;  // the end of what was sent
  } cases[] = {
      {"N", 1, "l60\r\n"},   // non-stop: the rest without another pause
      {"n", 1, "l60\r\n"},
      {"S", 1, "l"},         // stop, after the character of this pass
      {"s", 1, "l"},
      {"x", 2, "l60\r\n"},   // any other key goes on, pausing again
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.caller.graphicsLevel = 1;
    rig.caller.ansiCapable = false;
    rig.writeFile("HELPE", numberedLines('l', 60));
    rig.callerTypesLater(c.answer);
    if (c.prompts == 2) rig.callerTypesLater(c.answer);
    rig.terminal.showFile("HELPE");
    const std::string sent = rig.line.all();
    EXPECT_EQ(count(sent, "Continue,Stop,Non-stop ? "), c.prompts) << c.answer;
    EXPECT_EQ(sent.substr(sent.size() - std::string(c.ends).size()), c.ends) << c.answer;
  }
}

TEST(ShowFile, EnterAsTwoBytesAtThePauseIsOneKeyAndTheFileGoesOn) {
  // The follower of the carriage return waits on the line, but it is no
  // key: the display must not stop for it.
  for (std::string enter : {std::string("\r\n"), std::string("\r\0", 2)}) {
    DoorRig rig;
    rig.caller.graphicsLevel = 1;
    rig.caller.ansiCapable = false;
    rig.writeFile("HELPE", numberedLines('l', 30));
    rig.callerTypesLater(enter);
    rig.terminal.showFile("HELPE");
    const std::string sent = rig.line.all();
    EXPECT_EQ(count(sent, "Continue,Stop,Non-stop ? "), 1);
    EXPECT_EQ(sent.substr(sent.size() - 5), "l30\r\n");
    EXPECT_EQ(rig.line.incoming, "");
  }
}

TEST(ShowFile, CtrlKOrCtrlCEndsItAtOnceAndCtrlSHoldsIt) {
  for (const char* key : {"\x0b", "\x03"}) {
    DoorRig rig;
    rig.writeFile("HELPMC", numberedLines('l', 10));
    rig.line.incoming = key;
    rig.terminal.showFile("HELPM");
    EXPECT_EQ(rig.line.all(), "");
    EXPECT_TRUE(rig.terminal.pagingOn());
    EXPECT_FALSE(rig.terminal.ansiLocal());
  }
  DoorRig rig;
  rig.writeFile("HELPMC", numberedLines('l', 10));
  rig.line.incoming = "\x13";
  rig.callerTypesLater("z");  // any key lets it go on
  rig.terminal.showFile("HELPM");
  EXPECT_EQ(rig.line.all(), numberedLines('l', 10));
  EXPECT_EQ(rig.wait.timeouts.size(), 1u);
}

TEST(ShowFile, IntendedEveryCtrlSGivenWhileHeldHoldsItAgain) {
  DoorRig rig;
  rig.writeFile("HELPMC", numberedLines('l', 3));
  rig.line.incoming = "\x13";  // held before the first character
  std::vector<std::string> shownAtEachHold;
  auto holdThenType = [&](std::string key) {
    rig.wait.steps.push_back([&rig, &shownAtEachHold, key] {
      shownAtEachHold.push_back(rig.line.all());
      rig.line.incoming += key;
    });
  };
  holdThenType("\x13");  // let go, and held again a character later
  holdThenType("\x13");  // and again
  holdThenType("z");      // any other key lets it run to the end
  rig.terminal.showFile("HELPM");
  EXPECT_EQ(shownAtEachHold, (std::vector<std::string>{"", "l", "l1"}));
  EXPECT_EQ(rig.line.all(), numberedLines('l', 3));
  EXPECT_TRUE(rig.wait.steps.empty());
}

TEST(ShowFile, CtrlKWhileHeldEndsIt) {
  DoorRig rig;
  rig.writeFile("HELPMC", numberedLines('l', 3));
  rig.line.incoming = "\x13";
  rig.callerTypesLater("\x13");
  rig.callerTypesLater("\x0b");
  rig.terminal.showFile("HELPM");
  EXPECT_EQ(rig.line.all(), "l");
  EXPECT_TRUE(rig.terminal.pagingOn());
  EXPECT_FALSE(rig.terminal.ansiLocal());
}

TEST(ShowFile, TheMissingFileLineWithTheFlagsPutBack) {
  for (bool paging : {true, false}) {
    DoorRig rig;
    rig.terminal.setPagingOn(paging);
    rig.terminal.showFile("HELPQ");
    EXPECT_EQ(rig.line.all(), "File HELPQ missing - please inform sysop\r\n");
    EXPECT_EQ(rig.terminal.pagingOn(), paging);
    EXPECT_FALSE(rig.terminal.ansiLocal());
    EXPECT_EQ(rig.row(1), "File HELPQ missing - please inform sysop");
  }
}

TEST(ShowFile, TheErrorFileStandsInForAMissingOne) {
  DoorRig rig;
  rig.writeFile("ERROR", "No such help.\r\n");
  rig.terminal.showFile("HELPQ");
  EXPECT_EQ(rig.line.all(), "No such help.\r\n");
}

TEST(ShowFile, TheLocalCopyGoesThroughTheAnsiDisplayAndTravelsUnchanged) {
  DoorRig rig;
  rig.writeFile("HELPDC", "\x1b[31mGold\x1b[0m\r\n");
  rig.terminal.showFile("HELPD");
  EXPECT_EQ(rig.line.all(), "\x1b[31mGold\x1b[0m\r\n");
  EXPECT_EQ(rig.row(1), "Gold");
  EXPECT_EQ(rig.screen.cell(1, 1).attribute & 0x0F, 4);
}

TEST(ShowFile, CtrlZEndsTheText) {
  DoorRig rig;
  rig.writeFile("HELPNC", "Seen\r\n\x1a" "SAUCE00");
  rig.terminal.showFile("HELPN");
  EXPECT_EQ(rig.line.all(), "Seen\r\n");
}

}  // namespace
}  // namespace realm
