// What the league program remembers in its spool between runs.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "league/packet_intake.hpp"
#include "league/spool_records.hpp"
#include "support/fixture.hpp"

namespace realm::league {
namespace {

// Checks how packet names yield sequence numbers, how kept copies age out, and how the spool's
// records come back after damage or with odd bytes in them. Each test that touches files points a
// board's spool at its own temporary directory, so no state passes between tests. The board's
// roster stays empty; just the league, the world and the spool are set.
LeagueBoard boardIn(const std::filesystem::path& spool) {
  LeagueBoard board;
  board.settings.league = "ATLAS";
  board.settings.world = "TWO";
  board.settings.spool = spool;
  return board;
}

// A file that cannot be opened reads as an empty string, so a missing log fails the searches made
// in it.
std::string textOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The number is padded to eight digits but may outgrow them: 123456789 passes, while a bare 20 and
// an all-zero number do not.
TEST(SpoolRecords, OnlyAPacketsOwnNameGivesItsSequence) {
  EXPECT_EQ(sequenceOfName("ATLAS_TWO_00000020.rlp", "ATLAS", "TWO"), 20);
  EXPECT_EQ(sequenceOfName("ATLAS_TWO_123456789.rlp", "ATLAS", "TWO"), 123456789);
  for (const char* other : {"ATLAS_TWO_20.rlp", "ATLAS_TWO_0000002x.rlp", "ATLAS_TWO_00000000.rlp",
                            "ATLAS_TWOX_00000020.rlp", "OTHER_TWO_00000020.rlp", "ATLAS_TWO_00000020.rlp.bak",
                            "ATLAS_TWO_-0000020.rlp"})
    EXPECT_FALSE(sequenceOfName(other, "ATLAS", "TWO")) << other;
}

TEST(SpoolRecords, KeptCopiesGoAfterTheirDays) {
  testing::TempDir dir;
  const LeagueBoard board = boardIn(dir.path());
  const auto now = std::filesystem::file_time_type::clock::now();
  // The file clock's epoch need not be the system clock's, so the time is converted before its
  // seconds are counted.
  const long long nowSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(now).time_since_epoch()).count();
  struct Kept {
    long long sequence;
    int daysOld;
  } const kept[] = {{1, 61}, {2, 59}, {3, 0}};
  for (const Kept& k : kept) {
    keepCopy(board, packetFileName("ATLAS", "TWO", k.sequence), "packet");
    // The copy has just been written, so its age has to be set afterwards.
    std::filesystem::last_write_time(keptDirectory(board) / packetFileName("ATLAS", "TWO", k.sequence),
                                     now - std::chrono::hours(24 * k.daysOld));
  }
  // With a limit of 60 days the copy of 61 goes and the one of 59 stays.
  EXPECT_EQ(pruneKeptCopies(board, nowSeconds, 60), 1u);
  const std::vector<std::filesystem::path> left = keptCopies(board, "TWO", 1);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].filename(), packetFileName("ATLAS", "TWO", 2));
  EXPECT_EQ(keptCopies(board, "TWO", 3).size(), 1u);
}

TEST(SpoolRecords, ADamagedRecordIsReadAsEmptyWithALogLine) {
  testing::TempDir dir;
  const LeagueBoard board = boardIn(dir.path());
  const LeagueLog log(dir.path() / "league.log");
  // One record is cut off mid-object; the other is valid JSON but an array.
  writeSpoolFile(dir.path() / "stalled.json", "{\"worlds\": {\"ONE\": {\"waitsFor\": 0");
  writeSpoolFile(dir.path() / "forwarded.json", "[]");
  EXPECT_TRUE(readStalls(board, log).empty());
  EXPECT_TRUE(readForwardMarks(board, log).empty());
  const std::string logged = textOf(dir.path() / "league.log");
  EXPECT_NE(logged.find("stalled.json"), std::string::npos) << logged;
  EXPECT_NE(logged.find("forwarded.json"), std::string::npos) << logged;

  // A damaged record does not block the next write, which reads back whole.
  writeStalls(board, {{"ONE", Stall{.waitsFor = 20, .since = "2027-01-02"}}});
  EXPECT_EQ(readStalls(board, log), (Stalls{{"ONE", Stall{.waitsFor = 20, .since = "2027-01-02"}}}));
}

TEST(SpoolRecords, NoticedNamesKeepEveryByte) {
  testing::TempDir dir;
  const LeagueBoard board = boardIn(dir.path());
  // A newline inside a name must not split it, nor may a byte that is not UTF-8 be lost.
  const std::set<std::string> names{"a\nb", std::string("\xff\x01 x", 4), "plain.pkt"};
  writeNoticed(board, names);
  EXPECT_EQ(readNoticed(board), names);
}

}  // namespace
}  // namespace realm::league
