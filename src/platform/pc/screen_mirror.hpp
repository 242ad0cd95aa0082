#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/pc/local_screen.hpp"

// Shows the local screen model on a real terminal: each update() gives the
// bytes (ANSI sequences and UTF-8 glyphs of code page 437) that bring the
// terminal from what it showed at the last update to what the model holds
// now, changed cells only, then the cursor's place and shape and any bells.
// A pure renderer: it touches no descriptor.

namespace realm {

class ScreenMirror {
 public:
  // The bytes that make the terminal show the screen as it is now.
  std::string update(const LocalScreen& screen);
  // Forget what the terminal shows: the next update() clears it and draws
  // every cell (after the terminal was used for something else).
  void invalidate() { shown_.reset(); }

  // The select-graphic-rendition sequence for a PC attribute byte.
  static std::string attributeSequence(std::uint8_t attribute);

  // Bytes that take the terminal over (cursor home, screen cleared) and
  // give it back (colours reset, cursor shown, below the 25 rows).
  static constexpr const char* kTakeOver = "\x1b[0m\x1b[H\x1b[2J";
  static constexpr const char* kGiveBack = "\x1b[0m\x1b[?25h\x1b[25;1H\r\n";

 private:
  std::optional<std::array<ScreenCell, 80 * 25>> shown_;
  int column_ = 0;  // where the terminal's cursor is after the last update
  int row_ = 0;
  std::optional<std::uint8_t> attribute_;
  std::optional<bool> cursorVisible_;
  int bells_ = 0;
};

}  // namespace realm
