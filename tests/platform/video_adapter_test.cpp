#include "platform/video_adapter.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/local_screen.hpp"

namespace realm {
namespace {

// A video BIOS whose answers the test sets; it counts the questions and
// records every cursor shape it is given.
class FakeVideoBios final : public VideoBios {
 public:
  std::uint16_t egaBx = 0x0010;
  std::uint16_t equipment = 0x0020;
  std::uint16_t font = 14;
  int questions = 0;
  std::vector<std::pair<int, int>> shapes;

  std::uint16_t egaInformation() override {
    ++questions;
    return egaBx;
  }
  std::uint16_t equipmentList() override {
    ++questions;
    return equipment;
  }
  std::uint16_t fontHeight() override {
    ++questions;
    return font;
  }
  void setCursorShape(std::uint8_t start, std::uint8_t end) override { shapes.emplace_back(start, end); }
};

TEST(VideoAdapter, KindSegmentCellAndCursorOfEachAdapter) {
  struct Case {
    std::uint16_t egaBx, equipment, font;  // the BIOS's answers
    bool ega;
    int type, height;
    std::uint16_t segment;
    int cursorStart, cursorEnd;  // after cursorOn
  };
  const Case cases[] = {
      // Monochrome adapter: no EGA answer, equipment mode 3.
      {0x0010, 0x0030, 99, false, 0, 14, 0xB000, 12, 13},
      // Colour adapter in 80 x 25: an 8-line cell.
      {0x0010, 0x0020, 99, false, 1, 8, 0xB800, 6, 7},
      // Any initial mode but 3 counts as colour (40 x 25, none).
      {0x0010, 0x0010, 99, false, 1, 8, 0xB800, 6, 7},
      {0x0010, 0x0000, 99, false, 1, 8, 0xB800, 6, 7},
      // Only bits 4..5 of the equipment word count.
      {0x0010, 0xFFCF, 99, false, 1, 8, 0xB800, 6, 7},
      {0x0010, 0x0031, 99, false, 0, 14, 0xB000, 12, 13},
      // EGA with a colour display (BH 0): the font tells the cell height,
      // the equipment word is not read.
      {0x0003, 0x0030, 14, true, 3, 14, 0xB800, 12, 13},
      // VGA in colour: a 16-line font.
      {0x0003, 0x0020, 16, true, 3, 16, 0xB800, 14, 15},
      // EGA with a monochrome display (BH 1), and any other BH.
      {0x0103, 0x0020, 14, true, 2, 14, 0xB000, 12, 13},
      {0x0203, 0x0020, 8, true, 2, 8, 0xB000, 6, 7},
  };
  for (const Case& c : cases) {
    FakeVideoBios bios;
    bios.egaBx = c.egaBx;
    bios.equipment = c.equipment;
    bios.font = c.font;
    EXPECT_EQ(hasEga(bios), c.ega) << std::hex << c.egaBx << "/" << c.equipment;
    EXPECT_EQ(displayType(bios), c.type) << std::hex << c.egaBx << "/" << c.equipment;
    EXPECT_EQ(charHeight(bios), c.height) << std::hex << c.egaBx << "/" << c.equipment;
    EXPECT_EQ(screenSegment(bios), c.segment) << std::hex << c.egaBx << "/" << c.equipment;
    cursorOn(bios);
    cursorOff(bios);
    const std::vector<std::pair<int, int>> shapes = {{c.cursorStart, c.cursorEnd}, {0x20, 0x00}};
    EXPECT_EQ(bios.shapes, shapes) << std::hex << c.egaBx << "/" << c.equipment;
  }
}

TEST(VideoAdapter, AsksTheBiosAfreshEveryTime) {
  FakeVideoBios bios;
  EXPECT_EQ(displayType(bios), kColourAdapter);
  EXPECT_EQ(bios.questions, 2);  // EGA information, then the equipment list
  bios.equipment = 0x0030;
  EXPECT_EQ(displayType(bios), kMonochromeAdapter);
  EXPECT_EQ(screenSegment(bios), kMonochromeSegment);
  bios.egaBx = 0x0000;
  bios.font = 19;
  EXPECT_EQ(displayType(bios), kEgaColour);
  EXPECT_EQ(charHeight(bios), 19);
  bios.font = 8;
  cursorOn(bios);
  EXPECT_EQ(bios.shapes.back(), (std::pair<int, int>{6, 7}));
}

TEST(VideoAdapter, TheLocalScreenIsAColourVgaWhoseCursorHides) {
  LocalScreen screen;
  ScreenVideoBios bios(screen);
  EXPECT_EQ(displayType(bios), kEgaColour);
  EXPECT_EQ(screenSegment(bios), kColourSegment);
  EXPECT_EQ(charHeight(bios), 16);

  cursorOff(bios);
  EXPECT_FALSE(screen.cursorVisible());
  EXPECT_EQ(screen.cursorStartLine(), 0x20);
  cursorOn(bios);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.cursorStartLine(), 14);
  EXPECT_EQ(screen.cursorEndLine(), 15);

  // The screen's own calls give the same shapes.
  screen.cursorOff();
  EXPECT_FALSE(screen.cursorVisible());
  EXPECT_EQ(screen.cursorStartLine(), 0x20);
  EXPECT_EQ(screen.cursorEndLine(), 0);
  screen.cursorOn();
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.cursorStartLine(), 14);
  EXPECT_EQ(screen.cursorEndLine(), 15);
}

}  // namespace
}  // namespace realm
