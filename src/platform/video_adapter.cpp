/*
 * Sorts the display into one of four kinds from two BIOS answers, and derives cell height, text
 * segment and cursor lines from that kind.
 */
#include "platform/video_adapter.hpp"

namespace realm {
namespace {

constexpr std::uint16_t kNoEgaAnswer = 0x0010;
constexpr std::uint8_t kHiddenCursor = 0x20;

}  // namespace

bool hasEga(VideoBios& bios) { return bios.egaInformation() != kNoEgaAnswer; }

int displayType(VideoBios& bios) {
  if (hasEga(bios)) {
    const int bh = bios.egaInformation() >> 8;
    return bh == 0 ? kEgaColour : kEgaMonochrome;
  }
  // Bits 4..5 as a number: 0x0030 gives 3, monochrome; 0x0020 gives 2, colour.
  const int initialMode = (bios.equipmentList() >> 4) & 0x03;
  return initialMode == 3 ? kMonochromeAdapter : kColourAdapter;
}

int charHeight(VideoBios& bios) {
  switch (displayType(bios)) {
    case kColourAdapter:
      return 8;
    case kMonochromeAdapter:
      return 14;
    default:
      return bios.fontHeight();
  }
}

std::uint16_t screenSegment(VideoBios& bios) {
  const int type = displayType(bios);
  return type == kMonochromeAdapter || type == kEgaMonochrome ? kMonochromeSegment : kColourSegment;
}

void cursorOn(VideoBios& bios) {
  const int height = charHeight(bios);
  bios.setCursorShape(static_cast<std::uint8_t>(height - 2), static_cast<std::uint8_t>(height - 1));
}

void cursorOff(VideoBios& bios) { bios.setCursorShape(kHiddenCursor, 0x00); }

}  // namespace realm
