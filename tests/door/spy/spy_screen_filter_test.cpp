/*
 * Runs byte strings through SpyScreenFilter and compares what comes out. Drawings made by
 * ScreenMirror must pass unchanged, while the table's other sequences must vanish without taking
 * the text around them. Both tests go through passed(), so each input is also tried split over two
 * pass() calls.
 */
#include "door/spy/spy_screen_filter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc/local_screen.hpp"
#include "platform/pc/screen_mirror.hpp"

namespace realm {
namespace {

// What the filter lets through of `bytes`, given whole and given cut at
// every point into two pieces: the cut never changes the result.
std::string passed(const std::string& bytes) {
  SpyScreenFilter whole;
  const std::string once = whole.pass(bytes);
  // Both pieces are non-empty, so an input shorter than two bytes is only tried whole. With
  // "a\x1b[6nb", cut 3 ends the first piece after "\x1b["; the filter must remember that, or "6n"
  // would come through as text.
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    SpyScreenFilter split;
    std::string twice = split.pass(bytes.substr(0, cut));
    twice += split.pass(bytes.substr(cut));
    EXPECT_EQ(twice, once) << "cut after " << cut;
  }
  return once;
}

TEST(SpyScreenFilter, WhatTheScreenMirrorWritesPassesAsItIs) {
  LocalScreen screen;
  screen.writeText("Caf\x82 \xc9\xcd\xbb");  // an accent and box characters
  screen.moveCursor(10, 25);
  screen.writeText("status");
  screen.cursorOff();
  ScreenMirror mirror;
  const std::string drawn = mirror.update(screen);
  // Makes sure the drawing holds the hide-cursor sequence; without it the comparison below would
  // pass without trying a private mode.
  ASSERT_NE(drawn.find("\x1b[?25l"), std::string::npos);
  EXPECT_EQ(passed(drawn), drawn);
  EXPECT_EQ(passed(ScreenMirror::kTakeOver), ScreenMirror::kTakeOver);
}

TEST(SpyScreenFilter, AnythingElseIsDroppedWhole) {
  struct Row {
    const char* what;
    std::string bytes;
    std::string shown;
  };
  // Some literals are split, as in "\x1b" "cb", because a hex escape swallows every hex digit
  // after it. Where only the lead byte is invalid, the rest stays as plain text: "\x9b" goes but
  // "6n" remains. A control inside an unfinished sequence ends it and is judged by itself, so
  // "\x1b[12\r" leaves "\r".
  const Row kRows[] = {
      // what the mirror uses
      {"text, CR LF and the bell", "ab\r\n\a", "ab\r\n\a"},
      {"colours, cursor, erases", "\x1b[0;1;31;40m\x1b[12;3H\x1b[2J\x1b[K\x1b[?25h",
       "\x1b[0;1;31;40m\x1b[12;3H\x1b[2J\x1b[K\x1b[?25h"},
      {"the PC's characters in UTF-8", "\xc3\xa9\xe2\x95\x94\xe2\x96\x88", "\xc3\xa9\xe2\x95\x94\xe2\x96\x88"},
      // what a listener in the socket's place might send
      {"a window title (OSC, BEL)", "a\x1b]0;pwned\ab", "ab"},
      {"a clipboard write (OSC 52, ST)", "a\x1b]52;c;aGVsbG8=\x1b\\b", "ab"},
      {"a device control string", "a\x1bP+q544e\x1b\\b", "ab"},
      {"a cursor position request", "a\x1b[6nb", "ab"},
      {"the alternate screen", "a\x1b[?1049hb", "ab"},
      {"a private mode other than the cursor's", "a\x1b[?1000hb", "ab"},
      {"a scrolling region", "a\x1b[1;5rb", "ab"},
      {"an intermediate byte", "a\x1b[1 qb", "ab"},
      {"a full reset (ESC c)", "a\x1b" "cb", "ab"},
      {"a control sequence too long", "a\x1b[" + std::string(40, '1') + "mb", "ab"},
      {"a sequence broken by a control", "a\x1b[12\rb", "a\rb"},
      {"C0 controls", "a\x08\x0e\x7f" "b", "ab"},
      {"an 8-bit CSI", "a\x9b" "6nb", "a6nb"},
      {"a C1 control in UTF-8", "a\xc2\x9b" "6nb", "a6nb"},
      {"an overlong ESC", "a\xc0\x9b[2Jb", "a[2Jb"},
      {"an overlong C1", "a\xe0\x82\x9b" "b", "ab"},
      {"a surrogate", "a\xed\xa0\x80" "b", "ab"},
      {"past U+10FFFF", "a\xf4\x90\x80\x80" "b", "ab"},
      {"a character broken off", "a\xe2\x95" "b", "ab"},
      {"a character the PC has none of", "a\xf0\x9f\x98\x80" "b", "ab"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(passed(row.bytes), row.shown);
  }
}

}  // namespace
}  // namespace realm
