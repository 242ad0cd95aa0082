#pragma once
#include <cstdint>
#include <span>

#include "door/common/door_caller.hpp"

// PCBOARD.SYS (PcBoard 12.0): the first record of 128 bytes: the speed
// letter at 10, the name at 14..38, the graphics flag at 57, and the three
// times (seconds, single-precision Microsoft Binary Format) at 72, 76, 80.

namespace realm {

inline constexpr std::size_t kPcBoardRecordSize = 128;

// A single-precision number in Microsoft Binary Format (m0, m1, m2, e).
double mbfValue(std::span<const std::uint8_t, 4> bytes);
// Minutes allowed from the three time values (seconds):
// (T76 - (T80 - T72)) / 60 to the nearest, at most 255.
int pcBoardMinutes(double t72, double t76, double t80);
// The caller from the first record.
void readPcBoardRecord(std::span<const std::uint8_t, kPcBoardRecordSize> record, DoorCaller& caller);

}  // namespace realm
