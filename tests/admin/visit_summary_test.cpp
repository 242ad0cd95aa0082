// The summary of the visit log, read from a log as the doors write it.
#include "admin/visit_summary.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "admin/run_admin.hpp"
#include "scripted_question.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"

namespace realm::admin {
namespace {

// Nine lines: visits on both sides of a week before the clock's noon of
// 2026-12-22, a run without a caller, and three lines that are no entry.
constexpr const char* kLog =
    "2026-12-15 11:59:59  node 1  MARY JONES  nation 2 Caf\x82 Land  quit and saved  12 min\n"
    "2026-12-15 12:00:00  node 1  MARY JONES  nation 2 Caf\x82 Land  carrier lost, saved at the menu  5 min\n"
    "2026-12-22 09:00:00  node 2  BO DEE  no nation  refused: barred until the next game  0 min\n"
    "2026-12-22 10:00:00  node 1  MARY JONES  nation 2 Caf\x82 Land  quit and saved  20 min\n"
    "2026-12-22 10:30:00  node 1  (no caller)  no nation  bulletins written  0 min\n"
    "garbage\n"
    "2026-12-22 11:00:00  node 1  MARY JONES  nation 2 Caf\x82 Land  quit and saved  3 min\n"
    "2026-13-01 11:00:00  node 1  MARY JONES  no nation  busy  0 min\n"  // no such month
    "2026-12-22 11:30:00  node 3  JOS\x82 D\xa1" "AZ  no nation  busy  0 min\n"
    "2026-12-22 11:45:00  node 1  ANN";  // a line still being written

struct VisitLogGame : ::testing::Test {
  testing::TempDir dir;
  testing::FakeClock clock;  // 2026-12-22 12:00:00
  ScriptedQuestion noQuestion;
  void SetUp() override {
    GameState state;
    state.directory = dir.path();
    testing::makeFixtureWorld(state);
    testing::writeGameFiles(state);
  }
  void writeLog(const std::string& text) const { std::ofstream(dir.path() / kVisitLogFileName) << text; }
  std::string summary(int days) {
    AdminCommand command;
    command.kind = CommandKind::visits;
    command.directory = dir.path().string();
    command.days = days;
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(runAdminCommand(command, clock, noQuestion, out, errors), kDone) << errors.str();
    return out.str();
  }
};

TEST_F(VisitLogGame, EachCallersVisitsMinutesAndEndingsInTheLogsWords) {
  writeLog(kLog);
  EXPECT_EQ(summary(0),
            "Visits in REALMHLD.LOG:\n"
            "BO DEE: 1 visit, 0 minutes\n"
            "       1  refused: barred until the next game\n"
            "JOS\xc3\xa9 D\xc3\xad" "AZ: 1 visit, 0 minutes\n"
            "       1  busy\n"
            "MARY JONES: 4 visits, 40 minutes\n"
            "       3  quit and saved\n"
            "       1  carrier lost, saved at the menu\n"
            "(no caller): 1 run, 0 minutes\n"
            "       1  bulletins written\n"
            "3 lines of the log not understood.\n");
}

TEST_F(VisitLogGame, DaysCountBackFromTheClock) {
  writeLog(kLog);
  // A week back from noon: the visit of 12:00:00 is in, that of 11:59:59 not.
  EXPECT_EQ(summary(7),
            "Visits of the last 7 days:\n"
            "BO DEE: 1 visit, 0 minutes\n"
            "       1  refused: barred until the next game\n"
            "JOS\xc3\xa9 D\xc3\xad" "AZ: 1 visit, 0 minutes\n"
            "       1  busy\n"
            "MARY JONES: 3 visits, 28 minutes\n"
            "       2  quit and saved\n"
            "       1  carrier lost, saved at the menu\n"
            "(no caller): 1 run, 0 minutes\n"
            "       1  bulletins written\n"
            "3 lines of the log not understood.\n");
  clock.date = {2027, 1, 1};
  EXPECT_EQ(summary(1), "Visits of the last 1 day:\nNo visits.\n3 lines of the log not understood.\n");
}

TEST_F(VisitLogGame, NoLogIsNoVisitAndAnOverlongLineIsSkipped) {
  EXPECT_EQ(summary(0), "Visits in REALMHLD.LOG:\nNo visits.\n");
  writeLog(std::string(100000, 'x') + "\n2026-12-22 11:00:00  node 1  MARY JONES  no nation  busy  1 min\n");
  EXPECT_EQ(summary(0), "Visits in REALMHLD.LOG:\nMARY JONES: 1 visit, 1 minute\n       1  busy\n"
                        "1 line of the log not understood.\n");
}

// A damaged log may hold any figure where the minutes go; the door writes
// none below 0 or of more than a century.
TEST_F(VisitLogGame, MinutesNoRunCanHaveAreNoEntry) {
  std::string log;
  for (const char* minutes : {"9223372036854775807", "9223372036854775807", "-5", "52596001", "52596000"})
    log += std::string("2026-12-22 11:00:00  node 1  MARY JONES  no nation  busy  ") + minutes + " min\n";
  writeLog(log);
  EXPECT_EQ(summary(0), "Visits in REALMHLD.LOG:\nMARY JONES: 1 visit, 52596000 minutes\n       1  busy\n"
                        "4 lines of the log not understood.\n");
}

}  // namespace
}  // namespace realm::admin
