#include "platform/pc/screen_mirror.hpp"

#include <gtest/gtest.h>

namespace realm {
namespace {

TEST(ScreenMirror, AttributeSequences) {
  struct Case {
    std::uint8_t attribute;
    const char* sequence;
  } cases[] = {
      {0x07, "\x1b[0;37;40m"},    // light grey on black
      {0x0E, "\x1b[0;1;33;40m"},  // yellow: bright brown
      {0x70, "\x1b[0;30;47m"},    // black on light grey (the status line)
      {0x1C, "\x1b[0;1;31;44m"},  // light red on blue
      {0x84, "\x1b[0;5;31;40m"},  // blinking red
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenMirror::attributeSequence(c.attribute), c.sequence);
}

TEST(ScreenMirror, FirstUpdateDrawsEverythingThenOnlyChanges) {
  LocalScreen screen;
  ScreenMirror mirror;
  const std::string first = mirror.update(screen);
  EXPECT_EQ(first.substr(0, std::string(ScreenMirror::kTakeOver).size()), ScreenMirror::kTakeOver);
  EXPECT_EQ(mirror.update(screen), "");  // nothing changed

  screen.moveCursor(3, 2);
  screen.setForeground(14);
  screen.writeText("Hi");
  EXPECT_EQ(mirror.update(screen), "\x1b[2;3H\x1b[0;1;33;40mHi\x1b[2;5H");

  screen.cursorOff();
  EXPECT_EQ(mirror.update(screen), "\x1b[?25l");
}

TEST(ScreenMirror, CodePage437IsShownAsUtf8AndBellsSound) {
  LocalScreen screen;
  ScreenMirror mirror;
  mirror.update(screen);
  screen.writeChar(219);  // full block
  screen.writeChar(7);
  // Same colour as the full draw left, cursor already in place: the glyph only.
  EXPECT_EQ(mirror.update(screen), "\xe2\x96\x88\a\x1b[1;2H");
}

TEST(ScreenMirror, AfterInvalidateTheWholeScreenIsDrawnAgain) {
  LocalScreen screen;
  ScreenMirror mirror;
  mirror.update(screen);
  mirror.invalidate();
  const std::string again = mirror.update(screen);
  EXPECT_EQ(again.substr(0, std::string(ScreenMirror::kTakeOver).size()), ScreenMirror::kTakeOver);
  EXPECT_GE(again.size(), 2000u);
}

}  // namespace
}  // namespace realm
