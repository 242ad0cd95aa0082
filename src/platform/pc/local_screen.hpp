#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The sysop's local text screen: stands in for the PC's 80 x 25 colour text
// memory and the run-time's text-window calls (window, cursor go-to and
// where, write, clear screen, clear to end of line, text colour and
// background). It is a pure in-memory model; whoever shows it to a real
// terminal reads the cells back (cells(), cursor, cursorVisible()).
//
// Coordinates are 1-based, as in the PC window calls: columns 1..80, rows
// 1..25. Cell positions (cell(), setWindow()) are absolute screen
// positions; the cursor (cursorColumn(), cursorRow(), moveCursor()) is
// relative to the current output window, whose top-left cell is 1, 1.
//
// Attribute byte of a cell, as on the PC: bits 0..3 foreground 0..15,
// bits 4..6 background 0..7, bit 7 blinking.

namespace realm {

struct ScreenCell {
  std::uint8_t character = ' ';   // code page 437 byte
  std::uint8_t attribute = 0x07;  // light grey on black
  bool operator==(const ScreenCell&) const = default;
};

// A copy of every cell and of the cursor position (window-relative), as
// taken by save() and put back by restore().
struct ScreenSnapshot {
  std::array<ScreenCell, 80 * 25> cells{};
  int cursorColumn = 1;
  int cursorRow = 1;
  bool operator==(const ScreenSnapshot&) const = default;
};

struct ScreenWindow {
  int left = 1, top = 1, right = 80, bottom = 25;  // absolute, inclusive
  bool operator==(const ScreenWindow&) const = default;
};

class LocalScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // A blank screen in light grey on black, the whole screen the window,
  // the cursor at 1, 1 and visible.
  LocalScreen();

  // --- Output window -------------------------------------------------------
  // Makes the absolute rectangle the output window and puts the cursor at
  // its top-left. A rectangle that is empty or leaves the screen is ignored.
  void setWindow(int left, int top, int right, int bottom);
  ScreenWindow window() const { return window_; }

  // --- Cursor (relative to the window) -----------------------------------
  int cursorColumn() const { return column_ - window_.left + 1; }
  int cursorRow() const { return row_ - window_.top + 1; }
  // Moves the cursor; a position outside the window is ignored.
  void moveCursor(int column, int row);
  // Absolute screen position of the cursor.
  int absoluteColumn() const { return column_; }
  int absoluteRow() const { return row_; }
  // Cursor shape, in scan lines of the 16-line character cell: on is the
  // two lowest lines (14 and 15), off sets bit 5 of the start line, which
  // hides the cursor, as the video BIOS's set-cursor-shape call does.
  static constexpr int kCellHeight = 16;
  void cursorOn() { setCursorShape(kCellHeight - 2, kCellHeight - 1); }
  void cursorOff() { setCursorShape(0x20, 0x00); }
  void setCursorShape(int startLine, int endLine) {
    cursorStart_ = startLine;
    cursorEnd_ = endLine;
  }
  int cursorStartLine() const { return cursorStart_; }
  int cursorEndLine() const { return cursorEnd_; }
  bool cursorVisible() const { return (cursorStart_ & 0x20) == 0; }

  // --- Text attribute ------------------------------------------------------
  // Foreground 0..15; 16 and above also blinks (colour 16 + c is c
  // blinking). Background 0..7 (higher bits are dropped).
  void setForeground(int colour);
  void setBackground(int colour);
  void setAttribute(std::uint8_t attribute) { attribute_ = attribute; }
  std::uint8_t attribute() const { return attribute_; }
  int foreground() const { return attribute_ & 0x0F; }
  int background() const { return (attribute_ >> 4) & 0x07; }
  bool blinking() const { return (attribute_ & 0x80) != 0; }

  // --- Writing -------------------------------------------------------------
  // Writes one character at the cursor as a PC text window does:
  //   7 bell: counted (bellCount()), nothing drawn, cursor stays;
  //   8 backspace: cursor one column left unless at the window's left edge
  //     (nothing is erased);
  //   13 carriage return: cursor to the window's left edge;
  //   10 line feed: cursor one row down, the column kept; on the window's
  //     bottom row the window scrolls up one row instead;
  //   any other byte: its glyph in the current attribute, cursor one right;
  //     past the window's right edge it goes to the left edge of the next
  //     row (scrolling at the bottom).
  // Scrolling moves the window's rows up and fills its new bottom row with
  // blanks in the current attribute; nothing outside the window changes.
  void writeChar(std::uint8_t ch);
  void writeText(std::string_view text);
  // Fills the window with blanks in the current attribute; cursor to 1, 1.
  void clearWindow();
  // Blanks from the cursor to the window's right edge, current attribute;
  // the cursor stays.
  void clearToEndOfLine();
  // Number of bells written so far (whoever mirrors the screen may sound
  // them).
  int bellCount() const { return bells_; }

  // --- Reading -------------------------------------------------------------
  // The cell at an absolute position; out-of-screen positions give a blank.
  ScreenCell cell(int column, int row) const;
  // All 2000 cells, row by row from the top-left.
  const std::array<ScreenCell, 80 * 25>& cells() const { return cells_; }
  // The characters of an absolute row (80 bytes), for tests and mirrors.
  std::string rowText(int row) const;

  // --- Save and restore ----------------------------------------------------
  // A copy of every cell and the window-relative cursor position.
  ScreenSnapshot save() const;
  // Puts every cell back and moves the cursor to the saved position within
  // the current window (ignored if it lies outside it).
  void restore(const ScreenSnapshot& snapshot);
  // The single save area of the sysop panels: a second saveScreen()
  // overwrites the first; restoreScreen() puts it back.
  void saveScreen() { saveArea_ = save(); }
  void restoreScreen() { restore(saveArea_); }

 private:
  static int index(int column, int row) { return (row - 1) * kColumns + (column - 1); }
  void lineFeed();
  void scrollWindowUp();

  std::array<ScreenCell, 80 * 25> cells_{};
  ScreenWindow window_{};
  int column_ = 1;  // absolute
  int row_ = 1;     // absolute
  std::uint8_t attribute_ = 0x07;
  int cursorStart_ = kCellHeight - 2;
  int cursorEnd_ = kCellHeight - 1;
  int bells_ = 0;
  ScreenSnapshot saveArea_{};
};

}  // namespace realm
