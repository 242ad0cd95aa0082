#include "platform/pc/local_screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace realm {
namespace {

std::string trimmed(const LocalScreen& screen, int row) {
  std::string text = screen.rowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(LocalScreen, StartsBlankGreyOnBlackWithCursorHome) {
  LocalScreen screen;
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.attribute(), 0x07);
  EXPECT_EQ(screen.cell(80, 25), (ScreenCell{' ', 0x07}));
  EXPECT_EQ(screen.window(), (ScreenWindow{1, 1, 80, 25}));
}

TEST(LocalScreen, ControlCharactersActAsOnATeletype) {
  struct Case {
    const char* text;
    int column, row;   // cursor afterwards
    const char* line1;  // row 1 afterwards, trailing blanks cut
    const char* line2;
    int bells;
  };
  const Case cases[] = {
      {"abc", 4, 1, "abc", "", 0},            // plain glyphs advance
      {"abc\r", 1, 1, "abc", "", 0},          // return goes to column 1
      {"abc\n", 4, 2, "abc", "", 0},          // line feed keeps the column
      {"abc\r\nd", 2, 2, "abc", "d", 0},      // return and line feed
      {"abc\bX", 4, 1, "abX", "", 0},         // backspace moves left, erases nothing
      {"\b\bA", 2, 1, "A", "", 0},            // backspace at column 1 stays
      {"a\ab\a", 3, 1, "ab", "", 2},          // bells counted, nothing drawn
      {"\x01\x1b", 3, 1, "\x01\x1b", "", 0},  // other control codes show glyphs
  };
  for (const Case& c : cases) {
    LocalScreen screen;
    screen.writeText(c.text);
    EXPECT_EQ(screen.cursorColumn(), c.column) << c.text;
    EXPECT_EQ(screen.cursorRow(), c.row) << c.text;
    EXPECT_EQ(trimmed(screen, 1), c.line1) << c.text;
    EXPECT_EQ(trimmed(screen, 2), c.line2) << c.text;
    EXPECT_EQ(screen.bellCount(), c.bells) << c.text;
  }
}

TEST(LocalScreen, WritingPastTheRightEdgeWrapsToTheNextRow) {
  LocalScreen screen;
  screen.writeText(std::string(80, 'x') + "y");
  EXPECT_EQ(trimmed(screen, 1), std::string(80, 'x'));
  EXPECT_EQ(trimmed(screen, 2), "y");
  EXPECT_EQ(screen.cursorColumn(), 2);
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST(LocalScreen, LineFeedOnTheBottomRowScrollsOnlyTheWindow) {
  LocalScreen screen;
  screen.moveCursor(1, 25);
  screen.writeText("status");
  screen.setWindow(1, 1, 80, 24);
  for (int row = 1; row <= 24; ++row) {
    screen.writeText(std::string(1, static_cast<char>('A' + row - 1)));
    if (row < 24) screen.writeText("\r\n");
  }
  screen.setBackground(1);
  screen.writeText("\r\n");
  EXPECT_EQ(trimmed(screen, 1), "B");   // row A scrolled away
  EXPECT_EQ(trimmed(screen, 23), "X");  // last written row moved up
  EXPECT_EQ(trimmed(screen, 24), "");
  EXPECT_EQ(screen.cell(1, 24).attribute, 0x17);  // new row in the current attribute
  EXPECT_EQ(trimmed(screen, 25), "status");       // outside the window: untouched
  EXPECT_EQ(screen.cursorRow(), 24);
}

TEST(LocalScreen, WritingInTheBottomRightCornerOfTheWindowScrolls) {
  LocalScreen screen;
  screen.setWindow(11, 3, 20, 4);  // 10 x 2
  screen.writeText("0123456789abcdefghij");
  EXPECT_EQ(screen.rowText(3).substr(10, 10), "abcdefghij");
  EXPECT_EQ(screen.rowText(4).substr(10, 10), std::string(10, ' '));
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.absoluteColumn(), 11);
  EXPECT_EQ(screen.absoluteRow(), 4);
  EXPECT_EQ(trimmed(screen, 2), "");  // nothing above the window moved
}

TEST(LocalScreen, CursorMovesAreRelativeToTheWindowAndIgnoredOutsideIt) {
  struct Case {
    int column, row;        // requested, window-relative
    int wantColumn, wantRow;
  };
  const Case cases[] = {
      {5, 3, 5, 3},    // inside
      {10, 4, 10, 4},  // bottom-right cell of the window
      {11, 4, 2, 2},   // one column past the window: ignored
      {1, 5, 2, 2},    // one row past the window: ignored
      {0, 1, 2, 2},    // column 0: ignored
      {1, 0, 2, 2},    // row 0: ignored
  };
  for (const Case& c : cases) {
    LocalScreen screen;
    screen.setWindow(21, 6, 30, 9);
    screen.moveCursor(2, 2);
    screen.moveCursor(c.column, c.row);
    EXPECT_EQ(screen.cursorColumn(), c.wantColumn) << c.column << "," << c.row;
    EXPECT_EQ(screen.cursorRow(), c.wantRow) << c.column << "," << c.row;
  }
  LocalScreen screen;
  screen.setWindow(21, 6, 30, 9);
  screen.moveCursor(3, 2);
  EXPECT_EQ(screen.absoluteColumn(), 23);
  EXPECT_EQ(screen.absoluteRow(), 7);
}

TEST(LocalScreen, InvalidWindowsAreIgnored) {
  const ScreenWindow bad[] = {
      {0, 1, 80, 25},   // left of the screen
      {1, 1, 81, 25},   // right of the screen
      {1, 1, 80, 26},   // below the screen
      {10, 1, 9, 25},   // empty width
      {1, 10, 80, 9},   // empty height
  };
  for (const ScreenWindow& w : bad) {
    LocalScreen screen;
    screen.setWindow(1, 1, 80, 24);
    screen.moveCursor(4, 4);
    screen.setWindow(w.left, w.top, w.right, w.bottom);
    EXPECT_EQ(screen.window(), (ScreenWindow{1, 1, 80, 24}));
    EXPECT_EQ(screen.cursorColumn(), 4);
  }
}

TEST(LocalScreen, ForegroundAndBackgroundMakeThePcAttribute) {
  struct Case {
    int foreground, background;
    std::uint8_t attribute;
  };
  const Case cases[] = {
      {4, 0, 0x04},   // red on black
      {14, 1, 0x1E},  // yellow on blue
      {15, 7, 0x7F},  // white on grey
      {20, 0, 0x84},  // 16 + 4: red blinking
      {31, 2, 0xAF},  // 16 + 15: white blinking on green
      {7, 9, 0x17},   // background keeps its low three bits
  };
  for (const Case& c : cases) {
    LocalScreen screen;
    screen.setForeground(c.foreground);
    screen.setBackground(c.background);
    EXPECT_EQ(screen.attribute(), c.attribute) << c.foreground << "/" << c.background;
    screen.writeChar('Q');
    EXPECT_EQ(screen.cell(1, 1), (ScreenCell{'Q', c.attribute}));
  }
  LocalScreen screen;
  screen.setForeground(20);
  EXPECT_TRUE(screen.blinking());
  EXPECT_EQ(screen.foreground(), 4);
  screen.setForeground(4);
  EXPECT_FALSE(screen.blinking());
}

TEST(LocalScreen, ClearWindowFillsOnlyTheWindowInTheCurrentAttribute) {
  LocalScreen screen;
  screen.writeText("top");
  screen.moveCursor(1, 25);
  screen.writeText("bottom");
  screen.setWindow(1, 2, 80, 24);
  screen.moveCursor(1, 5);
  screen.writeText("middle");
  screen.setBackground(4);
  screen.clearWindow();
  EXPECT_EQ(trimmed(screen, 1), "top");
  EXPECT_EQ(trimmed(screen, 6), "");
  EXPECT_EQ(screen.cell(40, 6).attribute, 0x47);
  EXPECT_EQ(trimmed(screen, 25), "bottom");
  EXPECT_EQ(screen.cell(40, 25).attribute, 0x07);
  EXPECT_EQ(screen.absoluteColumn(), 1);
  EXPECT_EQ(screen.absoluteRow(), 2);
}

TEST(LocalScreen, ClearToEndOfLineBlanksFromTheCursorAndKeepsIt) {
  LocalScreen screen;
  screen.writeText(std::string(80, '#'));  // wraps to row 2
  screen.moveCursor(10, 1);
  screen.setForeground(2);
  screen.clearToEndOfLine();
  EXPECT_EQ(trimmed(screen, 1), std::string(9, '#'));
  EXPECT_EQ(screen.cell(10, 1), (ScreenCell{' ', 0x02}));
  EXPECT_EQ(screen.cell(9, 1), (ScreenCell{'#', 0x07}));
  EXPECT_EQ(screen.cursorColumn(), 10);
}

TEST(LocalScreen, RestoreScreenGivesBackEveryCellAndTheCursor) {
  LocalScreen screen;
  screen.setForeground(14);
  screen.setBackground(1);
  screen.writeText("Realmholds\r\nsecond line");
  screen.moveCursor(30, 12);
  const ScreenSnapshot before = screen.save();
  screen.saveScreen();

  screen.setBackground(0);
  screen.clearWindow();
  screen.writeText("a panel over everything");
  screen.restoreScreen();

  EXPECT_EQ(screen.save(), before);
  EXPECT_EQ(screen.cell(1, 1), (ScreenCell{'R', 0x1E}));
  EXPECT_EQ(screen.cursorColumn(), 30);
  EXPECT_EQ(screen.cursorRow(), 12);
}

TEST(LocalScreen, SavedCursorIsTakenAndPutBackRelativeToTheWindow) {
  struct Case {
    ScreenWindow atRestore;  // the output window when restoring
    int absoluteColumn, absoluteRow;  // where the cursor lands
  };
  const Case cases[] = {
      {{1, 3, 80, 24}, 5, 6},   // the same window: the same cell
      {{1, 1, 80, 25}, 5, 4},   // the whole screen: 5, 4 counted from its top
      {{11, 1, 80, 24}, 15, 4}, // counted from the window's left edge
      {{1, 1, 80, 3}, 1, 1},    // row 4 lies outside: the cursor stays put
  };
  for (const Case& c : cases) {
    LocalScreen screen;
    screen.setWindow(1, 3, 80, 24);
    screen.moveCursor(5, 4);  // absolute 5, 6
    screen.saveScreen();
    const ScreenWindow w = c.atRestore;
    screen.setWindow(w.left, w.top, w.right, w.bottom);  // cursor to its top-left
    screen.restoreScreen();
    EXPECT_EQ(screen.absoluteColumn(), c.absoluteColumn) << w.left << "," << w.top;
    EXPECT_EQ(screen.absoluteRow(), c.absoluteRow) << w.left << "," << w.top;
  }
}

TEST(LocalScreen, ASecondSaveOverwritesTheFirst) {
  LocalScreen screen;
  screen.writeText("first");
  screen.saveScreen();
  screen.writeText(" second");
  screen.saveScreen();
  screen.clearWindow();
  screen.restoreScreen();
  EXPECT_EQ(trimmed(screen, 1), "first second");
}

}  // namespace
}  // namespace realm
