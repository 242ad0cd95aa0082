#pragma once

// How large a game file may grow. The game's files are DOS typed files,
// whose byte offsets were signed 32-bit numbers: no game ever made a file
// past 2^31 - 1 bytes, and this program makes none either. The largest
// comes nowhere near it: MESSAGES.RLM would hold 13 million waiting
// messages of 165 bytes, TRASHCAN.RLM as many barred callers, a paper 13
// million lines; the world files are a few kilobytes. A file larger than
// this (a sparse file, a store a damaged journal stretched) is damage, and
// reading it through would hold the game's lock for minutes.

namespace realm {

inline constexpr long long kLargestGameFile = 0x7FFFFFFFLL;

}  // namespace realm
