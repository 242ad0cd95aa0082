#include "ansi/ansi_display.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc/local_screen.hpp"
#include "platform/pc/speaker.hpp"

namespace realm::ansi {
namespace {

// "\033" is ESC, "\016" Ctrl-N, "\f" form feed.
struct Display {
  LocalScreen screen;
  RecordingSpeaker speaker;
  AnsiDisplay display{screen, speaker};

  Display& feed(const std::string& text) {
    display.putText(text);
    return *this;
  }
  Display& at(int column, int row) {
    screen.moveCursor(column, row);
    return *this;
  }
};

std::string trimmed(const LocalScreen& screen, int row) {
  std::string text = screen.rowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(AnsiInit, WritesTheBannerAndOpensNoSequence) {
  Display d;
  d.feed("\033[3");  // left open before the start
  d.display.ansiInit();
  EXPECT_EQ(trimmed(d.screen, 1), "ANSI-BBS driver routines installed.");
  EXPECT_NE(trimmed(d.screen, 2), "");
  EXPECT_EQ(d.screen.cursorRow(), 3);
  EXPECT_EQ(d.screen.cursorColumn(), 1);
  EXPECT_FALSE(d.display.inSequence());
  d.feed("X");
  EXPECT_EQ(d.screen.cell(1, 3).character, 'X');
}

TEST(AnsiCursor, MovesAndPositions) {
  struct Case {
    int column, row;   // cursor before
    const char* text;
    int wantColumn, wantRow;
  };
  const Case cases[] = {
      {1, 1, "\033[12;5H", 5, 12},   // row 12, column 5
      {1, 1, "\033[5;10H", 10, 5},   // row 5, column 10
      {1, 1, "\033[5;10f", 10, 5},   // f is the same as H
      {7, 7, "\033[5H", 7, 7},       // a row without a column: no move
      {7, 7, "\033[H", 7, 7},        // no numbers: no move
      {7, 7, "\033[5;H", 7, 7},      // nothing numeric after the separator
      {7, 7, "\033[2;1H", 1, 2},     // one-digit row and column
      {7, 7, "\033[26;1H", 7, 7},    // outside the window: ignored
      {7, 7, "\033[1;81H", 7, 7},    // outside the window: ignored
      {79, 5, "\033[3C", 79, 5},     // 82 is beyond 80: no move
      {10, 5, "\033[3C", 13, 5},     // right three
      {10, 5, "\033[C", 11, 5},      // no number counts as 1
      {80, 5, "\033[C", 80, 5},      // at the right edge: no move
      {10, 1, "\033[A", 10, 1},      // on row 1: no move
      {10, 5, "\033[A", 10, 4},      // up one
      {10, 4, "\033[3A", 10, 1},     // up to row 1
      {10, 3, "\033[3A", 10, 3},     // would reach row 0: no move
      {10, 22, "\033[3B", 10, 25},   // down to row 25
      {10, 23, "\033[3B", 10, 23},   // 26 is beyond 25: no move
      {3, 5, "\033[2D", 1, 5},       // left to column 1
      {3, 5, "\033[3D", 3, 5},       // would reach column 0: no move
      {10, 5, "\033[12C", 22, 5},    // two-digit count
      {10, 5, "\033[123C", 22, 5},   // a third digit starts a new number
  };
  for (const Case& c : cases) {
    Display d;
    d.at(c.column, c.row).feed(c.text);
    EXPECT_EQ(d.screen.cursorColumn(), c.wantColumn) << c.text + 1 << " from " << c.column << "," << c.row;
    EXPECT_EQ(d.screen.cursorRow(), c.wantRow) << c.text + 1 << " from " << c.column << "," << c.row;
    EXPECT_FALSE(d.display.inSequence()) << c.text + 1;
  }
}

// Intended: ESC [H and a row without a column leave the cursor alone.
TEST(AnsiCursor, RowWithoutAColumnDoesNotMoveTheCursor) {
  Display d;
  d.at(30, 10).feed("\033[5H\033[H\033[7;Hq");
  EXPECT_EQ(d.screen.cell(30, 10).character, 'q');
}

TEST(AnsiCursor, DownToRow25IsIgnoredWhenTheWindowEndsAtRow24) {
  Display d;
  d.screen.setWindow(1, 1, 80, 24);
  d.at(10, 22).feed("\033[3B");
  EXPECT_EQ(d.screen.cursorRow(), 22);
  d.feed("\033[2B");
  EXPECT_EQ(d.screen.cursorRow(), 24);
}

TEST(AnsiCursor, RestoresTheSavedPosition) {
  Display d;
  d.at(17, 9).feed("\033[s").feed("\033[1;1HHello").feed("\033[u*");
  EXPECT_EQ(trimmed(d.screen, 1), "Hello");
  EXPECT_EQ(d.screen.cell(17, 9).character, '*');
  EXPECT_EQ(d.screen.cursorColumn(), 18);
}

TEST(AnsiColour, ParametersSetTheLocalAttribute) {
  struct Case {
    const char* text;
    std::uint8_t attribute;  // of the X written afterwards
  };
  const Case cases[] = {
      {"\033[31mX", 0x04},        // red is PC colour 4
      {"\033[34mX", 0x01},        // blue is PC colour 1
      {"\033[36mX", 0x03},        // cyan is PC colour 3
      {"\033[1;33mX", 0x06},      // the 1 brightens the earlier colour, then 33 is brown
      {"\033[33;1mX", 0x0E},      // 33 then 1: yellow
      {"\033[32m\033[1mX", 0x0A}, // bright applies to the last colour: light green
      {"\033[35;5mX", 0x85},      // blinking magenta, normal intensity
      {"\033[35;1;5mX", 0x85},    // blinking drops the brightness
      {"\033[35;5;1mX", 0x0D},    // bright after blinking: no more blinking
      {"\033[44m\033[33;1mX", 0x1E},  // a colour keeps the background
      {"\033[44mX", 0x17},        // blue background
      {"\033[31;47mX", 0x74},     // red on grey
      {"\033[1mX", 0x08},         // bright of colour index 0: dark grey
      {"\033[31m\033[0mX", 0x04}, // 0 resets nothing
      {"\033[31m\033[mX", 0x04},  // no parameters: nothing
      {"\033[31;4;7mX", 0x04},    // underline and reverse: nothing
      {"\033[38mX", 0x07},        // 38 is no colour
      {"\033[133mX", 0x07},       // read as 13 (nothing), the 3 is a separator
      {"\033[31x1mX", 0x0C},      // any character separates parameters
  };
  for (const Case& c : cases) {
    Display d;
    d.feed(c.text);
    EXPECT_EQ(d.screen.cell(1, 1).character, 'X') << c.text + 1;
    EXPECT_EQ(d.screen.cell(1, 1).attribute, c.attribute) << c.text + 1;
  }
}

// Intended: there is no reset and parameters apply in order, so a file
// that wants yellow puts the 1 after the colour.
TEST(AnsiColour, BrightBeforeTheColourBrightensThePreviousColour) {
  Display d;
  d.feed("\033[32m\033[1;33mX");
  EXPECT_EQ(d.screen.cell(1, 1).attribute, 0x06);
  EXPECT_EQ(d.display.currentAnsiColour(), 3);
}

TEST(AnsiClear, TwoJAndATwoAmongColoursClearTheWindow) {
  struct Case {
    const char* text;
    bool cleared;
  };
  const Case cases[] = {
      {"\033[2J", true},      // clear screen
      {"\033[J", false},      // no parameter: nothing
      {"\033[0J", false},     // 0: nothing
      {"\033[31;2m", true},   // Intended: a 2 among colours also clears
      {"\033[33m\f", true},   // form feed
  };
  for (const Case& c : cases) {
    Display d;
    d.screen.setWindow(1, 1, 80, 24);
    d.screen.moveCursor(1, 24);
    d.screen.writeText("bottom of the window");
    d.screen.setWindow(1, 1, 80, 25);
    d.screen.moveCursor(1, 25);
    d.screen.writeText("status");
    d.screen.setWindow(1, 1, 80, 24);
    d.at(1, 3).feed("text on row 3").feed(c.text);
    EXPECT_EQ(trimmed(d.screen, 3).empty(), c.cleared) << c.text + 1;
    EXPECT_EQ(trimmed(d.screen, 24).empty(), c.cleared) << c.text + 1;
    EXPECT_EQ(trimmed(d.screen, 25), "status") << c.text + 1;  // outside the window
    if (c.cleared) {
      EXPECT_EQ(d.screen.cursorColumn(), 1) << c.text + 1;
      EXPECT_EQ(d.screen.cursorRow(), 1) << c.text + 1;
    }
  }
}

TEST(AnsiPutChar, CollectsAbandonsAndShows) {
  struct Case {
    const char* text;
    const char* row1;      // row 1 afterwards, trailing blanks cut
    std::uint8_t lastAttribute;  // of the last character on row 1
    bool open;             // a sequence is still being collected
  };
  const Case cases[] = {
      // ESC not followed by "[": the ESC is dropped, x shown.
      {"\033x", "x", 0x07, false},
      {"a\033xb", "axb", 0x07, false},
      // A carriage return in a sequence abandons it and is not shown;
      // the next sequence is read cleanly.
      {"ab\033[3\r\033[32mc", "abc", 0x02, false},
      // A form feed inside a sequence clears, and the sequence goes on.
      {"abc\033[3\f1mX", "X", 0x04, false},
      // A tab inside a sequence writes blanks, and the sequence goes on.
      {"\033[3\t2mX", "       X", 0x02, false},
      // An ESC inside a sequence is collected; parameters still read from
      // the start: 3 (nothing), then 1 bright of the colour before.
      {"\033[32m\033[3\033[1mX", "X", 0x0A, false},
      // Lower-case letters other than f and m do not end a sequence.
      {"\033[abcdX", "", 0x07, true},
      // A sequence left open at the end stays open.
      {"ok\033[1;3", "ok", 0x07, true},
      // A terminator outside a sequence is plain text.
      {"Hfmsu", "Hfmsu", 0x07, false},
      // Ctrl-N outside a sequence shows its glyph.
      {"\016", "\016", 0x07, false},
  };
  for (const Case& c : cases) {
    Display d;
    d.feed(c.text);
    const std::string row = trimmed(d.screen, 1);
    EXPECT_EQ(row, c.row1) << c.text + 1;
    if (!row.empty()) {
      EXPECT_EQ(d.screen.cell(static_cast<int>(row.size()), 1).attribute, c.lastAttribute) << c.text + 1;
    }
    EXPECT_EQ(d.display.inSequence(), c.open) << c.text + 1;
    EXPECT_TRUE(d.speaker.events.empty()) << c.text + 1;
  }
}

// Intended: an ESC not followed by "[" drops what was collected, and the
// escape stays pending until a "[" comes, so each further character
// outside a sequence is simply shown.
TEST(AnsiPutChar, EscapeNotFollowedByBracketIsDropped) {
  Display d;
  d.feed("\033[31\033x");
  EXPECT_EQ(d.screen.cell(1, 1), (ScreenCell{'x', 0x07}));
  EXPECT_TRUE(d.display.afterEscape());
  d.feed("yz");
  EXPECT_EQ(trimmed(d.screen, 1), "xyz");
  d.feed("\033[32mG");
  EXPECT_FALSE(d.display.afterEscape());
  EXPECT_EQ(d.screen.cell(4, 1), (ScreenCell{'G', 0x02}));
}

TEST(AnsiPutChar, ASequenceSplitOverCallsAndFilesCompletes) {
  Display d;
  d.feed("\033").feed("[").feed("3").feed("5m").feed("M");
  EXPECT_EQ(d.screen.cell(1, 1), (ScreenCell{'M', 0x05}));
}

TEST(AnsiPutChar, AnOpenSequenceIsDecidedByTheNextEscapeOrReturn) {
  Display d;
  d.feed("\033[3");             // one file ends inside a sequence
  d.feed("\033[31mR");          // the next one's ESC starts afresh
  EXPECT_EQ(d.screen.cell(1, 1), (ScreenCell{'R', 0x04}));
  // The return that abandons a sequence is not shown: only the line feed
  // acts.
  d.feed("\033[1;3").feed("\r\nS");
  EXPECT_EQ(d.screen.cell(2, 2), (ScreenCell{'S', 0x04}));
}

TEST(AnsiPutChar, TabsStopAtMultiplesOfEight) {
  struct Case {
    int column;      // cursor before the tab
    int wantColumn;  // after it
    int wantRow;
  };
  const Case cases[] = {
      {1, 8, 1},    // blanks up to column 8
      {8, 16, 1},   // at a stop: one more and on to 16
      {9, 16, 1},
      {79, 80, 1},
      {80, 8, 2},   // past the edge: on the next row
  };
  for (const Case& c : cases) {
    Display d;
    d.screen.writeText(std::string(80, '#'));
    d.screen.moveCursor(c.column, 1);
    d.feed("\t");
    EXPECT_EQ(d.screen.cursorColumn(), c.wantColumn) << c.column;
    EXPECT_EQ(d.screen.cursorRow(), c.wantRow) << c.column;
    EXPECT_EQ(d.screen.cell(c.column, 1).character, ' ') << c.column;
  }
}

TEST(AnsiPutChar, MendedTabEndsInAWindowNarrowerThanEight) {
  Display d;
  d.screen.setWindow(1, 1, 5, 25);
  d.feed("\t");
  // 88 blanks in a 5-column window: 17 full rows and 3 blanks more.
  EXPECT_EQ(d.screen.cursorRow(), 18);
  EXPECT_EQ(d.screen.cursorColumn(), 4);
}

TEST(AnsiPutChar, OverlongSequenceDropsWhatDoesNotFit) {
  Display d;
  d.feed("\033[" + std::string(300, '9'));
  EXPECT_EQ(d.display.sequence().size(), AnsiDisplay::kLongestSequence);
  d.feed("mZ");  // the terminator is dropped too; the sequence ends unexecuted
  EXPECT_FALSE(d.display.inSequence());
  EXPECT_EQ(d.screen.cell(1, 1), (ScreenCell{'Z', 0x07}));
}

TEST(AnsiMusic, CtrlNPlaysTheTextBetweenTheBracketAndIt) {
  Display d;
  d.feed("\033[t60l8c\016x");
  EXPECT_EQ(d.speaker.text(), "tone 1048,wait 437,off,wait 62,off");
  EXPECT_EQ(trimmed(d.screen, 1), "x");
}

TEST(AnsiMusic, MusicStateLastsBetweenSequences) {
  Display d;
  d.feed("\033[o2\016\033[c\016");
  EXPECT_EQ(d.speaker.text(), "off,tone 262,wait 437,off,wait 62,off");
}

// Intended: a capital note letter is a terminator, so the music is cut
// there and carried out as that command.
TEST(AnsiMusic, MusicCutAtACapitalNote) {
  struct Case {
    const char* text;
    int wantColumn;   // cursor afterwards, started at 10, row 5
    const char* shown;  // characters shown from column 10 of row 5 on
  };
  const Case cases[] = {
      // Cut at C: ESC [ t120 C moves right one; "de" and Ctrl-N are shown.
      {"\033[t120Cde\016", 14, " de\016"},
      // Cut at A: moves up one row (row 4); the rest is shown there.
      {"\033[t120Aq\016", 12, ""},
      // Cut at f: a position without digits, no move; "g" and Ctrl-N shown.
      {"\033[cfg\016", 12, "g\016"},
  };
  for (const Case& c : cases) {
    Display d;
    d.at(10, 5).feed(c.text);
    EXPECT_TRUE(d.speaker.events.empty()) << c.text + 1;
    EXPECT_EQ(d.screen.cursorColumn(), c.wantColumn) << c.text + 1;
    std::string shown = trimmed(d.screen, 5);
    shown = shown.size() >= 10 ? shown.substr(9) : "";
    EXPECT_EQ(shown, c.shown) << c.text + 1;
  }
  Display up;
  up.at(10, 5).feed("\033[t120Aq\016");
  EXPECT_EQ(up.screen.cursorRow(), 4);
  EXPECT_EQ(trimmed(up.screen, 4).substr(9), "q\016");
}

}  // namespace
}  // namespace realm::ansi
