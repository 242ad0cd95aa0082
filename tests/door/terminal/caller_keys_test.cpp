#include "door/terminal/caller_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/pc/pc_keys.hpp"

namespace realm {
namespace {

// Feeds the bytes one at a time; `burstEnds` says nothing more came after
// them (the pause in the key wait found the line empty).
std::string decode(std::string_view bytes, bool burstEnds) {
  CallerKeyDecoder decoder;
  for (char byte : bytes) decoder.feed(byte);
  if (burstEnds) decoder.endOfBurst();
  std::string keys;
  while (decoder.keyWaiting()) keys += decoder.nextKey();
  return keys;
}

TEST(CallerKeyDecoder, SequencesBecomeTheGamesKeys) {
  struct Case {
    std::string bytes;
    bool burstEnds;
    std::string keys;
  } cases[] = {
      {"a", false, "a"},                          // a plain key at once
      {"\x1b[A", false, "\x05"},                  // up: Ctrl-E
      {"\x1b[B", false, "\x18"},                  // down: Ctrl-X
      {"\x1b[C", false, "\x04"},                  // right: Ctrl-D
      {"\x1b[D", false, "\x13"},                  // left: Ctrl-S
      {"\x1bOA", false, "\x05"},                  // up in application cursor mode
      {"\x1bOD", false, "\x13"},                  // left in application cursor mode
      {"\x1bOPx", false, "x"},                    // ESC O and no cursor letter: no key
      {"\x1b[1;5A", false, "\x05"},               // modifiers are parameters
      {"\x1b[12;40Rq", false, "q"},               // a cursor position report is no key
      {"\x1b[1 qy", false, "y"},                  // intermediates
      {"\x1b[12\rx", false, "\rx"},               // broken off: the byte is a key of its own
      {"\x1b[1\x1b[B", false, "\x18"},            // broken off by a new sequence
      {"\x1bx", false, "\x1bx"},                  // ESC and another key
      {"\x1b\x1b[A", false, "\x1b\x05"},          // ESC, then a sequence
      {"\x1b", false, ""},                        // ESC waits for what follows
      {"\x1b", true, "\x1b"},                     // and is ESC when nothing came
      {"\x1bO", true, "\x1bO"},                   // so are ESC and O
      {"\x1b[1", true, ""},                       // an unfinished sequence is dropped
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes, c.burstEnds), c.keys) << c.bytes.substr(1);
}

TEST(CallerKeyDecoder, SaysWhatItHoldsBack) {
  CallerKeyDecoder decoder;
  decoder.feed('\x1b');
  EXPECT_TRUE(decoder.inSequence());
  EXPECT_TRUE(decoder.waitsForBurst());
  decoder.feed('[');
  EXPECT_TRUE(decoder.inSequence());
  EXPECT_FALSE(decoder.waitsForBurst());  // a control sequence waits for its final byte
  decoder.feed('A');
  EXPECT_FALSE(decoder.inSequence());
  ASSERT_TRUE(decoder.keyWaiting());
  EXPECT_EQ(decoder.nextKey(), kKeyUp);
  EXPECT_FALSE(decoder.keyWaiting());
}

// The caller's and the sysop's terminals send the same bytes for a cursor
// key, in either cursor mode; both sides read them as that key.
TEST(CallerKeyDecoder, BothSidesReadBothFormsOfTheArrowsAlike) {
  struct Case {
    char letter;
    char callerKey;
    int scanCode;
  } cases[] = {{'A', kKeyUp, 72}, {'B', kKeyDown, 80}, {'C', kKeyRight, 77}, {'D', kKeyLeft, 75}};
  for (const Case& c : cases) {
    for (const char* intro : {"\x1b[", "\x1bO"}) {
      const std::string bytes = std::string(intro) + c.letter;
      EXPECT_EQ(decode(bytes, false), std::string(1, c.callerKey)) << bytes.substr(1);
      PcKeyDecoder sysop;
      sysop.feed(bytes);
      ASSERT_TRUE(sysop.keyWaiting()) << bytes.substr(1);
      EXPECT_EQ(sysop.nextCode(), 0);
      EXPECT_EQ(sysop.nextCode(), c.scanCode) << bytes.substr(1);
      EXPECT_FALSE(sysop.keyWaiting());
    }
  }
}

}  // namespace
}  // namespace realm
