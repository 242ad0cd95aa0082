#include "door/start/visit_log.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/fixture.hpp"

namespace realm {
namespace {

// Binary mode keeps the line ends as they were written. A file that cannot be opened reads as an
// empty string, so a comparison with "" does not by itself prove that the file exists.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

VisitLogEntry entry(std::string caller, int nation, std::string nationName, std::string ending, long long minutes) {
  VisitLogEntry e;
  // The month has two digits, but day, hour, minute and second have one, so the expected
  // 2026-12-04 09:05:07 also proves the zero padding. The fourth part of the time does not appear
  // in the line.
  e.date = {2026, 12, 4};
  e.time = {9, 5, 7, 0};
  e.node = 2;
  e.caller = std::move(caller);
  e.nation = nation;
  e.nationName = std::move(nationName);
  e.ending = std::move(ending);
  e.minutes = minutes;
  return e;
}

TEST(VisitLog, OneLinePerRunWithItsFields) {
  struct Row {
    const char* what;
    VisitLogEntry entry;
    const char* line;
  };
  const Row kRows[] = {
      {"a visit that quit", entry("MARY JONES", 3, "Caldoria", "quit and saved", 12),
       "2026-12-04 09:05:07  node 2  MARY JONES  nation 3 Caldoria  quit and saved  12 min\n"},
      {"a refusal", entry("ANN LEE", 0, "", "refused: every nation taken", 0),
       "2026-12-04 09:05:07  node 2  ANN LEE  no nation  refused: every nation taken  0 min\n"},
      {"no caller known", entry("", 0, "", "busy", 0),
       "2026-12-04 09:05:07  node 2  (no caller)  no nation  busy  0 min\n"},
      {"a name that would forge a line", entry("EVE\n2026-01-01 00:00:00\rX", 1, "A\tB", "carrier lost", 1),
       "2026-12-04 09:05:07  node 2  EVE?2026-01-01 00:00:00?X  nation 1 A?B  carrier lost  1 min\n"},
      // Code page 437 from a drop file is written as UTF-8: 0x9B is a cent
      // sign there, never the C1 control U+009B; 0x9D the yen sign.
      {"code page 437 letters", entry("J\x9bRG \x9d" "EN", 2, "\x8e" "gypt \xc9\xcd\xbb", "quit and saved", 3),
       "2026-12-04 09:05:07  node 2  J\xc2\xa2RG \xc2\xa5" "EN  nation 2 \xc3\x84gypt \xe2\x95\x94\xe2\x95\x90\xe2\x95\x97  "
       "quit and saved  3 min\n"},
      {"an escape sequence and DEL in a name", entry("\x1b[2J\x1b]0;x\x07\x7f", 0, "", "busy", 0),
       "2026-12-04 09:05:07  node 2  ?[2J?]0;x??  no nation  busy  0 min\n"},
      {"bytes that would be broken UTF-8, were they taken raw", entry("\xc3\xff\xe2", 0, "", "busy", 0),
       "2026-12-04 09:05:07  node 2  \xe2\x94\x9c\xc2\xa0\xce\x93  no nation  busy  0 min\n"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(visitLogLine(row.entry), row.line);
  }
}

// What the log reader needs: every line the door writes reads back as the
// entry it was written from, even where names hold the separator.
TEST(VisitLog, EveryLineReadsBackAsItsEntry) {
  const VisitLogEntry kEntries[] = {
      entry("MARY JONES", 3, "Caldoria", "quit and saved", 12),
      entry("ANN LEE", 0, "", "refused: barred until the next game", 0),
      entry("", 0, "", "bulletins written", 0),                           // no caller
      entry("MARY", 20, "Two  Blanks", "carrier lost, saved at the menu", 61),  // a one-word login
      entry("J\x9bRG \x8e\xe1", 5, "\xc9\xcd\xbb", "quit and saved", 2),         // code page 437 letters
      entry("BO  DEE", 4, "", "Runtime error 28 at NATIONS.RLM.", 3),      // a name of two words, no nation name
  };
  for (const VisitLogEntry& written : kEntries) {
    std::string line = visitLogLine(written);
    line.pop_back();
    SCOPED_TRACE(line);
    const std::optional<VisitLogEntry> read = parseVisitLogLine(line);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->date.year, 2026);
    EXPECT_EQ(read->date.month, 12);
    EXPECT_EQ(read->date.day, 4);
    EXPECT_EQ(read->time.hour, 9);
    EXPECT_EQ(read->time.minute, 5);
    EXPECT_EQ(read->time.second, 7);
    EXPECT_EQ(read->node, 2);
    EXPECT_EQ(read->caller, written.caller);
    EXPECT_EQ(read->nation, written.nation);
    EXPECT_EQ(read->nationName, written.nationName);
    EXPECT_EQ(read->ending, written.ending);
    EXPECT_EQ(read->minutes, written.minutes);
  }
}

// A one-word login is the word alone, as the drop file gave it.
TEST(VisitLog, AOneWordLoginHasNoBlankAfterIt) {
  VisitLogEntry e = entry("", 0, "", "busy", 0);
  DoorCaller caller;
  caller.firstName = "SYSOP";
  nameCaller(e, caller);
  EXPECT_EQ(visitLogLine(e), "2026-12-04 09:05:07  node 0  SYSOP  no nation  busy  0 min\n");
}

// Logs an earlier version wrote still read: the drop file's bytes raw, and
// a blank after a one-word login.
TEST(VisitLog, LinesOfEarlierLogsReadAsTheyWereMeant) {
  struct Row {
    const char* line;
    const char* caller;
    const char* nationName;
  } const kRows[] = {
      {"2026-12-04 09:05:07  node 2  J\x9bRG \x8e  nation 2 \xc9gypt  quit and saved  3 min", "J\x9bRG \x8e", "\xc9gypt"},
      {"2026-12-04 09:05:07  node 2  MARY   nation 20 Two  Blanks  quit and saved  3 min", "MARY", "Two  Blanks"},
      {"2026-12-04 09:05:07  node 2  MARY   no nation  busy  0 min", "MARY", ""},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.line);
    const std::optional<VisitLogEntry> read = parseVisitLogLine(row.line);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->caller, row.caller);
    EXPECT_EQ(read->nationName, row.nationName);
    EXPECT_EQ(read->ending, std::string_view(row.line).find("busy") != std::string_view::npos ? "busy" : "quit and saved");
  }
}

TEST(VisitLog, ALineOfAnotherFormReadsAsNothing) {
  // Most of these are a good line with one field damaged, so an accepted line points to the field
  // whose check is too loose. Nation 0 with a name is refused because the formatter writes that
  // case as "no nation".
  for (const char* line : {
           "",
           "2026-12-04 09:05:07  node 2  MARY JONES  nation 3 Caldoria  quit and saved  12",  // no "min"
           "2026-12-04 09:05  node 2  MARY JONES  no nation  busy  0 min",                    // no seconds
           "2026-12-04 09:05:07  node x  MARY JONES  no nation  busy  0 min",                 // no node number
           "2026-12-04 09:05:07  node 2  MARY JONES  busy  0 min",                            // no nation
           "2026-12-04 09:05:07  node 2  MARY JONES  nation three  busy  0 min",              // nor this
           "2026-12-04 09:05:07  node 2  MARY JONES  nation 0 X  busy  0 min",                // nation 0 is no nation
           "2026-12-04 09:05:07  node 2  MARY JONES  no nation  busy  many min",              // no minutes
           "garbage  0 min",
       }) {
    EXPECT_FALSE(parseVisitLogLine(line)) << line;
  }
}

TEST(VisitLog, LinesAreAppendedAndALogThatCannotBeWrittenStopsNothing) {
  testing::TempDir dir;
  ASSERT_TRUE(appendVisitLog(dir.path(), entry("A B", 0, "", "busy", 0)));
  // The second call must leave the first line in place, which the comparison of the whole file
  // shows.
  ASSERT_TRUE(appendVisitLog(dir.path(), entry("C D", 0, "", "busy", 0)));
  EXPECT_EQ(fileText(dir.path() / kVisitLogFileName),
            "2026-12-04 09:05:07  node 2  A B  no nation  busy  0 min\n"
            "2026-12-04 09:05:07  node 2  C D  no nation  busy  0 min\n");

  // A directory in its place, and a symlink that would lead elsewhere.
  testing::TempDir blocked;
  // A directory cannot be opened for writing even by a privileged user, so this failure does not
  // depend on who runs the tests.
  std::filesystem::create_directory(blocked.path() / kVisitLogFileName);
  EXPECT_FALSE(appendVisitLog(blocked.path(), entry("A B", 0, "", "busy", 0)));
  testing::TempDir linked;
  const std::filesystem::path elsewhere = linked.path() / "elsewhere";
  // The temporary stream closes at the end of the statement, leaving an empty file. An append that
  // followed the link would therefore succeed and show up in it.
  std::ofstream(elsewhere) << "";
  std::filesystem::create_symlink(elsewhere, linked.path() / kVisitLogFileName);
  EXPECT_FALSE(appendVisitLog(linked.path(), entry("A B", 0, "", "busy", 0)));
  EXPECT_EQ(fileText(elsewhere), "");
  // A hard link to a file elsewhere is refused the same way.
  testing::TempDir hardLinked;
  const std::filesystem::path target = hardLinked.path() / "target";
  std::ofstream(target) << "";
  // A hard link looks like an ordinary file by its type; what gives it away is a link count of
  // two.
  std::filesystem::create_hard_link(target, hardLinked.path() / kVisitLogFileName);
  EXPECT_FALSE(appendVisitLog(hardLinked.path(), entry("A B", 0, "", "busy", 0)));
  EXPECT_EQ(fileText(target), "");
}

}  // namespace
}  // namespace realm
