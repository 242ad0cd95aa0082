/*
 * Models a text screen as an array of cells plus a window, a cursor and a current attribute. The
 * cursor is stored in absolute positions, and window-relative ones are converted on the way in and
 * out. Text goes through writeChar(), which hands row changes to lineFeed() and, at the bottom
 * row, to scrollWindowUp(). The cursor stays inside the window after each call, and the writing
 * methods index the cells unchecked on the strength of that.
 */
#include "platform/pc/local_screen.hpp"

#include <algorithm>

namespace realm {

LocalScreen::LocalScreen() = default;

void LocalScreen::setWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom) {
    return;
  }
  window_ = ScreenWindow{left, top, right, bottom};
  column_ = left;
  row_ = top;
}

void LocalScreen::moveCursor(int column, int row) {
  const int x = window_.left + column - 1;
  const int y = window_.top + row - 1;
  if (column < 1 || row < 1 || x > window_.right || y > window_.bottom) return;
  column_ = x;
  row_ = y;
}

void LocalScreen::setForeground(int colour) {
  std::uint8_t value = static_cast<std::uint8_t>(colour & 0x0F);
  if (colour >= 16) value |= 0x80;
  // The mask keeps only the background, so a colour below 16 also ends blinking. Colour 20 on
  // background 1 gives 94h: blink 80h, background 10h, foreground 4.
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | value);
}

void LocalScreen::setBackground(int colour) {
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | ((colour & 0x07) << 4));
}

void LocalScreen::scrollWindowUp() {
  // Rows go top to bottom so that each is copied up before it is overwritten. A one-row window
  // skips this loop and is only blanked.
  for (int y = window_.top; y < window_.bottom; ++y) {
    for (int x = window_.left; x <= window_.right; ++x) {
      cells_[index(x, y)] = cells_[index(x, y + 1)];
    }
  }
  for (int x = window_.left; x <= window_.right; ++x) {
    cells_[index(x, window_.bottom)] = ScreenCell{' ', attribute_};
  }
}

void LocalScreen::lineFeed() {
  if (row_ < window_.bottom) {
    ++row_;
  } else {
    scrollWindowUp();
  }
}

void LocalScreen::writeChar(std::uint8_t ch) {
  switch (ch) {
    case 7:
      ++bells_;
      return;
    case 8:
      if (column_ > window_.left) --column_;
      return;
    case 10:
      lineFeed();
      return;
    case 13:
      column_ = window_.left;
      return;
    default:
      break;
  }
  cells_[index(column_, row_)] = ScreenCell{ch, attribute_};
  if (column_ < window_.right) {
    ++column_;
  } else {
    // The wrap comes at once, not with the next character: filling the window's bottom-right cell
    // scrolls straight away, leaving that character one row higher.
    column_ = window_.left;
    lineFeed();
  }
}

void LocalScreen::writeText(std::string_view text) {
  for (char c : text) writeChar(static_cast<std::uint8_t>(c));
}

void LocalScreen::clearWindow() {
  for (int y = window_.top; y <= window_.bottom; ++y) {
    for (int x = window_.left; x <= window_.right; ++x) {
      cells_[index(x, y)] = ScreenCell{' ', attribute_};
    }
  }
  column_ = window_.left;
  row_ = window_.top;
}

void LocalScreen::clearToEndOfLine() {
  for (int x = column_; x <= window_.right; ++x) {
    cells_[index(x, row_)] = ScreenCell{' ', attribute_};
  }
}

ScreenCell LocalScreen::cell(int column, int row) const {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return ScreenCell{};
  return cells_[index(column, row)];
}

std::string LocalScreen::rowText(int row) const {
  std::string text;
  if (row < 1 || row > kRows) return text;
  text.reserve(kColumns);
  for (int x = 1; x <= kColumns; ++x) text.push_back(static_cast<char>(cells_[index(x, row)].character));
  return text;
}

ScreenSnapshot LocalScreen::save() const {
  ScreenSnapshot snapshot;
  // The window and the current attribute are not part of the snapshot, so restoring leaves both as
  // they are.
  snapshot.cells = cells_;
  snapshot.cursorColumn = cursorColumn();
  snapshot.cursorRow = cursorRow();
  return snapshot;
}

void LocalScreen::restore(const ScreenSnapshot& snapshot) {
  cells_ = snapshot.cells;
  // The position counts from the window in force now: a saved 5, 3 lands at absolute 14, 7 if the
  // window starts at 10, 5.
  moveCursor(snapshot.cursorColumn, snapshot.cursorRow);
}

}  // namespace realm
