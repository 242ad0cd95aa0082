#include "door/spy/spy_notice.hpp"

#include <algorithm>

namespace realm {

namespace {

constexpr std::uint8_t kReverse = 0x70;  // black on light grey
// A window writes its last column and then scrolls, so the row holds one
// character less than its width.
constexpr std::size_t kRoom = LocalScreen::kColumns - 2;

}  // namespace

LocalScreen screenWithNotice(const LocalScreen& screen, std::string_view text) {
  LocalScreen view = screen;
  const ScreenWindow window = screen.window();
  view.setWindow(1, LocalScreen::kRows, LocalScreen::kColumns, LocalScreen::kRows);
  view.setAttribute(kReverse);
  view.clearWindow();
  view.writeChar(' ');
  for (char c : text.substr(0, std::min(text.size(), kRoom))) {
    const auto byte = static_cast<std::uint8_t>(c);
    view.writeChar(byte < 0x20 ? ' ' : byte);  // no bell, no line feed
  }
  view.setWindow(window.left, window.top, window.right, window.bottom);
  view.setAttribute(screen.attribute());
  view.moveCursor(screen.cursorColumn(), screen.cursorRow());
  return view;
}

}  // namespace realm
