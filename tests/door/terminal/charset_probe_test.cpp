/*
 * Checks how the door learns whether a caller's terminal speaks UTF-8. The probe sends the bytes
 * C2 A0 between two cursor position queries: they move the cursor one column in UTF-8 and two in
 * code page 437, so the columns of the two reports decide. CursorReportParser separates those
 * reports from keys typed meanwhile, and probeCharset drives it against a deadline. The parser is
 * fed directly here, the probe through a fake line, clock and wait.
 */
#include "door/terminal/charset_probe.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/door_rig.hpp"

namespace realm {
namespace {

using namespace std::string_literals;
using testing::FakeClock;
using testing::FakeLine;
using testing::ScriptedWait;
using testing::WaitExhausted;

// A row lists the reads as they arrive, because a report may be cut at any byte. What is still
// open when the input ends is settled by finish().
TEST(CursorReportParser, ReportsAreTakenOutAndEverythingElseIsKept) {
  struct Row {
    const char* what;
    std::vector<std::string> reads;
    std::vector<CursorPosition> reports;
    std::string typed;
    bool utf8;
  };
  // UTF-8 needs two reports on the same row with the second exactly one column further: 5;1 and
  // 5;2 pass, while 5;80 and 6;81 fail on the row. In the DEC form the page is dropped, so ?2;1;1
  // counts as row 2, column 1.
  const Row kRows[] = {
      {"one column moved: UTF-8", {"\x1b[5;1R\x1b[5;2R"}, {{5, 1}, {5, 2}}, "", true},
      {"two columns moved: code page 437", {"\x1b[5;1R\x1b[5;3R"}, {{5, 1}, {5, 3}}, "", false},
      {"no column moved", {"\x1b[1;1R\x1b[1;1R"}, {{1, 1}, {1, 1}}, "", false},
      {"another row is no answer", {"\x1b[5;80R\x1b[6;81R"}, {{5, 80}, {6, 81}}, "", false},
      {"one report only", {"\x1b[5;1R"}, {{5, 1}}, "", false},
      {"the DEC form with a page", {"\x1b[?2;1;1R\x1b[?2;2;1R"}, {{2, 1}, {2, 2}}, "", true},
      {"split over reads anywhere", {"\x1b", "[1", "2;", "1R\x1b[", "12;2", "R"}, {{12, 1}, {12, 2}}, "", true},
      {"keys before, between and after, in order", {"a\x1b[3;1Rb", "\x1b[3;2Rc\r"}, {{3, 1}, {3, 2}}, "abc\r", true},
      {"a cursor key is the caller's", {"\x1b[A\x1b[2;1R"}, {{2, 1}}, "\x1b[A", false},
      {"a sequence ending in R that is no report", {"\x1b[5R\x1b[1;2;3;4R"}, {}, "\x1b[5R\x1b[1;2;3;4R", false},
      {"Escape and a letter", {"\x1b" "x"}, {}, "\x1bx", false},
      {"two Escapes", {"\x1b\x1b[1;1R"}, {{1, 1}}, "\x1b", false},
      {"a control inside a sequence ends it", {"\x1b[1\r"}, {}, "\x1b[1\r", false},
      {"a third report is taken out, not kept", {"\x1b[1;1R\x1b[1;2R\x1b[1;3Rz"}, {{1, 1}, {1, 2}}, "z", true},
      {"Escape alone at the end is the caller's key", {"q\x1b"}, {}, "q\x1b", false},
      {"an unfinished report at the end is dropped", {"q\x1b[12;4"}, {}, "q", false},
      {"an endless sequence is the caller's", {"\x1b[" + std::string(20, '1') + "R"}, {},
       "\x1b[" + std::string(20, '1') + "R", false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    CursorReportParser parser;
    for (const std::string& read : row.reads) parser.feed(read);
    // Decides about a sequence left open: a lone Escape is handed over as a key, a begun report is
    // discarded.
    parser.finish();
    EXPECT_EQ(parser.reports(), row.reports);
    EXPECT_EQ(parser.typed(), row.typed);
    EXPECT_EQ(parser.speaksUtf8(), row.utf8);
  }
}

TEST(CursorReportParser, KeepsNoMoreThanOneReadOfKeys) {
  CursorReportParser parser;
  // The 100 keys over the limit are lost, but the reports behind them must still be recognised.
  parser.feed(std::string(kLineReadBytes + 100, 'k'));
  parser.feed("\x1b[1;1R\x1b[1;2R");
  EXPECT_EQ(parser.typed(), std::string(kLineReadBytes, 'k'));
  EXPECT_TRUE(parser.speaksUtf8());
}

// The probe on fakes: the clock moves only in the waits the test plans.
struct ProbeRig {
  FakeClock clock;
  FakeLine line;
  ScriptedWait wait;
  void answerInNextWait(std::string bytes, long long afterMs = 0) {
    // The step captures this, so the rig must stay where it is until the probe has run. The clock
    // moves before the bytes arrive, as if they came at the end of the wait.
    wait.steps.push_back([this, bytes, afterMs] {
      testing::advance(clock, afterMs);
      line.incoming += bytes;
    });
  }
  void nothingInNextWait(long long ms) {
    wait.steps.push_back([this, ms] { testing::advance(clock, ms); });
  }
};

TEST(ProbeCharset, AskedAnsweredAndWiped) {
  ProbeRig rig;
  rig.answerInNextWait("\x1b[24;1R", 80);
  rig.answerInNextWait("y\x1b[24;2R", 20);
  const CharsetAnswer answer = probeCharset(rig.line, rig.clock, rig.wait);
  EXPECT_TRUE(answer.utf8);
  EXPECT_EQ(answer.typed, "y");
  // The probe is out before the first wait; the wipe follows the answer.
  EXPECT_EQ(rig.line.sent, "\r\x1b[6n\xc2\xa0\x1b[6n\r            \r");
  // One deadline covers both reports: the first took 80 ms, so 1000 - 80 = 920 ms remain for the
  // second.
  EXPECT_EQ(rig.wait.timeouts, (std::vector<int>{1000, 920}));
  EXPECT_EQ(rig.line.incoming, "");
}

TEST(ProbeCharset, NoAnswerWithinASecondIsCodePage437) {
  ProbeRig rig;
  // The three steps add up to 400 + 400 + 200 = 1000 ms. The single report in the middle does not
  // restart the second, hence the waits of 1000, 600 and 200.
  rig.nothingInNextWait(400);
  rig.answerInNextWait("\x1b[1;1R", 400);  // one report only
  rig.nothingInNextWait(200);
  // No fourth wait: ScriptedWait would throw.
  const CharsetAnswer answer = probeCharset(rig.line, rig.clock, rig.wait);
  EXPECT_FALSE(answer.utf8);
  EXPECT_EQ(rig.wait.timeouts, (std::vector<int>{1000, 600, 200}));
  // The wipe goes out without an answer too, since a terminal that ignores the queries may still
  // have drawn the two bytes.
  EXPECT_EQ(rig.line.sent, "\r\x1b[6n\xc2\xa0\x1b[6n\r            \r");
}

TEST(ProbeCharset, AnswersAlreadyWaitingNeedNoWait) {
  ProbeRig rig;
  rig.line.incoming = "\x1b[3;1R\x1b[3;3Rab";
  const CharsetAnswer answer = probeCharset(rig.line, rig.clock, rig.wait);
  EXPECT_FALSE(answer.utf8);
  EXPECT_EQ(answer.typed, "ab");
  // No step was planned either, so a wait would have thrown.
  EXPECT_TRUE(rig.wait.timeouts.empty());
}

TEST(ProbeCharset, ALostCarrierEndsTheWaitAtOnce) {
  ProbeRig rig;
  // The key and the loss come in the same wait; the key must still be read and handed back.
  rig.wait.steps.push_back([&] {
    rig.line.incoming = "q";
    rig.line.carrier = false;
  });
  const CharsetAnswer answer = probeCharset(rig.line, rig.clock, rig.wait);
  EXPECT_FALSE(answer.utf8);
  EXPECT_EQ(answer.typed, "q");
  EXPECT_EQ(rig.wait.timeouts.size(), 1u);
  // The clock has not moved, so the probe did not sit out the rest of its second.
  EXPECT_EQ(rig.clock.monotonic, 0);
}

}  // namespace
}  // namespace realm
