/*
 * Works out the bytes that turn the last drawn screen into the current one. update() compares each
 * cell with its stored copy and tracks the cursor, colour and visibility it last sent, so an
 * unchanged screen yields an empty string. The result must reach the terminal in call order,
 * because the next update assumes it did.
 */
#include "platform/pc/screen_mirror.hpp"

#include "platform/pc/cp437.hpp"

namespace realm {

std::string ScreenMirror::attributeSequence(std::uint8_t attribute) {
  // PC colours hold blue in the lowest bit and ANSI holds red there, so the digits are reordered:
  // 0x1E gives "0;1;33;44".
  static constexpr char kAnsiDigit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
  std::string sequence = "\x1b[0";
  if (attribute & 0x08) sequence += ";1";
  if (attribute & 0x80) sequence += ";5";
  sequence += ";3";
  sequence += kAnsiDigit[attribute & 0x07];
  sequence += ";4";
  sequence += kAnsiDigit[(attribute >> 4) & 0x07];
  sequence += "m";
  return sequence;
}

std::string ScreenMirror::update(const LocalScreen& screen) {
  std::string out;
  const auto& cells = screen.cells();
  if (!shown_) {
    out += kTakeOver;
    column_ = row_ = 1;
    attribute_.reset();
    cursorVisible_.reset();
    // Bells rung before a full redraw count as heard and are not sounded now.
    bells_ = screen.bellCount();
  }
  const bool redraw = !shown_;
  for (int row = 1; row <= LocalScreen::kRows; ++row) {
    for (int column = 1; column <= LocalScreen::kColumns; ++column) {
      const int i = (row - 1) * LocalScreen::kColumns + (column - 1);
      const ScreenCell& cell = cells[i];
      if (!redraw && (*shown_)[i] == cell) continue;
      // The bottom-right cell is drawn too; a terminal that wraps after it
      // is put right by the cursor move that ends every update.
      if (column != column_ || row != row_) {
        out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
      }
      if (attribute_ != cell.attribute) {
        out += attributeSequence(cell.attribute);
        attribute_ = cell.attribute;
      }
      out += cp437Utf8(cell.character);
      column_ = column + 1;
      row_ = row;
      // Column 0 matches no cell, so the next one drawn gets an explicit move whatever the
      // terminal does at the margin.
      if (column_ > LocalScreen::kColumns) column_ = 0;  // unknown after the last column
    }
  }
  shown_ = cells;
  if (screen.bellCount() != bells_) {
    out += '\a';
    bells_ = screen.bellCount();
  }
  if (!out.empty() || screen.absoluteColumn() != column_ || screen.absoluteRow() != row_) {
    out += "\x1b[" + std::to_string(screen.absoluteRow()) + ";" + std::to_string(screen.absoluteColumn()) + "H";
    column_ = screen.absoluteColumn();
    row_ = screen.absoluteRow();
  }
  if (cursorVisible_ != screen.cursorVisible()) {
    out += screen.cursorVisible() ? "\x1b[?25h" : "\x1b[?25l";
    cursorVisible_ = screen.cursorVisible();
  }
  return out;
}

}  // namespace realm
