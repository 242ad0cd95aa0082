// The league's log lines, in league.log and on standard error, are plain
// printable text whatever a packet's sender chose to put in a file's name.

#include "league/league_log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/fixture.hpp"

namespace realm::league {
namespace {

// Each case goes through a new log in its own directory, so the file holds just that line and can
// be compared whole with what standard error received.
TEST(LeagueLog, EveryLineIsPrintableInTheLogAndOnStandardError) {
  struct Case {
    const char* what;
    std::string text;
    // A control character becomes one question mark however many bytes encode it: C2 9B gives a
    // single "?". Each broken byte, FF and the lone C3, becomes U+FFFD (EF BF BD) instead.
    std::string shown;
  } const kCases[] = {
      {"a line break that would forge a line", "refused A\n2027-01-01 00:00:00 toss: applied", "refused A?2027-01-01 00:00:00 toss: applied"},
      {"ESC: a terminal's escape sequence", "refused \x1b[2J\x1b]2;owned\x07.rlp", "refused ?[2J?]2;owned?.rlp"},
      {"the C1 controls CSI and OSC as UTF-8", "refused \xc2\x9b" "2J\xc2\x9d" "2;x.rlp", "refused ?2J?2;x.rlp"},
      {"broken UTF-8", "refused \xff\xc3.rlp", "refused \xef\xbf\xbd\xef\xbf\xbd.rlp"},
      {"well-formed UTF-8 kept", "refused Caf\xc3\xa9.rlp", "refused Caf\xc3\xa9.rlp"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    const LeagueLog log(dir.path() / "league.log");
    ::testing::internal::CaptureStderr();
    log.line(c.text);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "realmholds-league: " + c.shown + "\n");
    std::ifstream in(dir.path() / "league.log", std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The stamp takes 10 + 1 + 8 + 1 = 20 characters; substr(20) would throw on a shorter file, so
    // the test stops here first.
    ASSERT_GT(file.size(), 20u);
    EXPECT_EQ(file.substr(20), c.shown + "\n");  // after "YYYY-MM-DD HH:MM:SS "
  }
}

TEST(LeagueLog, AnErrorLineIsPrintableToo) {
  ::testing::internal::CaptureStderr();
  // No log is involved here, so standard error alone is checked.
  errorLine("not a command: \x1b[2J\xc2\x9b");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "realmholds-league: not a command: ?[2J?\n");
}

}  // namespace
}  // namespace realm::league
