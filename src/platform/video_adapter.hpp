#pragma once
#include <cstdint>

#include "platform/local_screen.hpp"

// The PC's display adapter as the video BIOS (interrupt 10h) and the
// equipment list (interrupt 11h) describe it: which kind of adapter and
// display is present, where its text memory lies, how tall a character
// cell is, and the cursor shape. Every question is put to the BIOS afresh;
// nothing is remembered between calls.

namespace realm {

class VideoBios {
 public:
  virtual ~VideoBios() = default;
  // Interrupt 10h, AH = 12h, BX = 0010h (EGA information): BX on return.
  // An adapter older than the EGA leaves it 0010h; otherwise BH is 0 for
  // a colour display and 1 for a monochrome one.
  virtual std::uint16_t egaInformation() = 0;
  // Interrupt 11h: the equipment-list word (AX); bits 4..5 are the initial
  // video mode, 3 for 80 x 25 monochrome.
  virtual std::uint16_t equipmentList() = 0;
  // Interrupt 10h, AX = 1130h, BX = 0 (font information): CX, the scan
  // lines of a character cell.
  virtual std::uint16_t fontHeight() = 0;
  // Interrupt 10h, AH = 01h: the cursor's start (CH) and end (CL) scan
  // lines; bit 5 of the start line hides the cursor.
  virtual void setCursorShape(std::uint8_t start, std::uint8_t end) = 0;
};

// Kinds of display.
inline constexpr int kMonochromeAdapter = 0;
inline constexpr int kColourAdapter = 1;
inline constexpr int kEgaMonochrome = 2;
inline constexpr int kEgaColour = 3;

// Segments of the text-screen memory.
inline constexpr std::uint16_t kMonochromeSegment = 0xB000;
inline constexpr std::uint16_t kColourSegment = 0xB800;

// An EGA or better answers the EGA information call.
bool hasEga(VideoBios& bios);
// 0 monochrome adapter, 1 colour adapter, 2 EGA or better with a
// monochrome display, 3 EGA or better with a colour display.
int displayType(VideoBios& bios);
// Scan lines of a character cell: 14 on a monochrome adapter, 8 on a
// colour adapter, what the font information says on an EGA or better.
int charHeight(VideoBios& bios);
// B000h for the monochrome kinds (0 and 2), B800h for the colour ones.
std::uint16_t screenSegment(VideoBios& bios);
// A cursor of the two lowest scan lines of the cell.
void cursorOn(VideoBios& bios);
// No cursor (start line 20h).
void cursorOff(VideoBios& bios);

// The video BIOS of the in-memory local screen: it answers as an EGA or
// better with a colour display and a 16-line font (a VGA in colour text
// mode) and sets the model's cursor shape.
class ScreenVideoBios final : public VideoBios {
 public:
  static constexpr int kFontHeight = 16;

  explicit ScreenVideoBios(LocalScreen& screen) : screen_(screen) {}
  std::uint16_t egaInformation() override { return 0x0003; }  // colour, 256 KB
  std::uint16_t equipmentList() override { return 0x0020; }   // 80 x 25 colour
  std::uint16_t fontHeight() override { return kFontHeight; }
  void setCursorShape(std::uint8_t start, std::uint8_t end) override { screen_.setCursorShape(start, end); }

 private:
  LocalScreen& screen_;
};

}  // namespace realm
