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

// A terminal's replies to OSC and DCS queries are taken whole: none of
// their bytes is a key, and the key after them is.
TEST(CallerKeyDecoder, OscAndDcsRepliesAreNoKeys) {
  const std::string tooLong = "\x1b]" + std::string(kControlStringLimit, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    bool burstEnds;
    std::string keys;
  } cases[] = {
      {"OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\ay", false, "y"},
      {"OSC ended by ESC \\", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\y", false, "y"},
      {"DCS ended by ESC \\", "\x1bP1$r0m\x1b\\y", false, "y"},
      {"a DCS reply of terminal capabilities", "\x1bP1+r544e=787465726d\x1b\\", false, ""},
      {"sequence-like bytes inside", "\x1b]2;[A OA\ay", false, "y"},
      {"code page 437 letters inside", "\x1b]2;\x82t\x82\ay", false, "y"},
      {"two replies in a row", "\x1b]4;1;rgb:1/2/3\a\x1bP0$r\x1b\\z", false, "z"},
      {"unfinished, at the end of a burst", "\x1b]11;rgb:00", true, ""},
      {"Enter breaks off a stray one", "\x1bPq\rx", false, "\rx"},
      {"a cursor key breaks off one", "\x1b]11;rg\x1b[A", false, "\x05"},
      {"ESC and another key break off one", "\x1b]11\x1bx", false, "\x1bx"},
      {"a reply too long to be one: the keys after it", tooLong + "ab", false, "ab"},
      {"just short of the bound, ended", "\x1b]" + std::string(kControlStringLimit - 1, 'x') + "\ab", false, "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes, c.burstEnds), c.keys) << c.what;
}

TEST(CallerKeyDecoder, AReplyIsHeldBackUntilItsEndWhateverTheBurst) {
  CallerKeyDecoder decoder;
  for (char byte : std::string("\x1b]11;rgb")) decoder.feed(byte);
  EXPECT_TRUE(decoder.inSequence());
  EXPECT_FALSE(decoder.waitsForBurst());  // the rest of a reply may come in the next read
  decoder.feed('\x1b');
  EXPECT_TRUE(decoder.inSequence());
  EXPECT_FALSE(decoder.waitsForBurst());
  decoder.feed('\\');
  EXPECT_FALSE(decoder.inSequence());
  EXPECT_FALSE(decoder.keyWaiting());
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
