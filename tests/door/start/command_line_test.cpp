/*
 * Tests how the program's arguments are read. parseCommandLine() takes out the double-dash options
 * and keeps the other parameters in order; startMode() picks a mode from the first parameter it is
 * given. Each function has its own table, so no test here feeds the result of one into another.
 */
#include <gtest/gtest.h>

#include "door/start/command_line.hpp"

namespace realm {
namespace {

TEST(StartMode, TheFirstParameter) {
  struct Row {
    std::vector<std::string> parameters;
    StartMode mode;
  };
  // A switch or word must match whole, in either case; whatever is not recognised, a node number
  // included, means the drop file. So "/HELPME" is not "/HELP", and {"2400", "/C"} stays with the
  // drop file because "/C" comes second.
  const Row kRows[] = {
      {{}, StartMode::kDropFile},                  // no parameter: the drop file
      {{"/C"}, StartMode::kSetup},
      {{"/c"}, StartMode::kSetup},                 // the lower-case switch too
      {{"/C2"}, StartMode::kDropFile},             // only /C exactly
      {{"/CONFIG"}, StartMode::kDropFile},
      {{"/L"}, StartMode::kLocal},
      {{"/l"}, StartMode::kLocal},
      {{"/LOCAL"}, StartMode::kDropFile},          // neither local mode nor a maintenance word
      {{"/poll"}, StartMode::kMaintenance},        // maintenance words in any case
      {{"/Help"}, StartMode::kMaintenance},
      {{"/m"}, StartMode::kMaintenance},
      {{"/ATTACHLIST"}, StartMode::kMaintenance},
      {{"/sizegraph"}, StartMode::kMaintenance},
      {{"/HELPME"}, StartMode::kDropFile},
      {{"1"}, StartMode::kDropFile},               // a DORINFO node
      {{"2400", "/C"}, StartMode::kDropFile},      // only the first parameter counts
      {{"/L", "/C"}, StartMode::kLocal},
  };
  for (const Row& row : kRows) {
    std::string shown;
    for (const std::string& p : row.parameters) shown += p + " ";
    EXPECT_EQ(startMode(row.parameters), row.mode) << shown;
  }
}

TEST(IsMaintenanceWord, EveryWord) {
  for (const char* word : {"/M", "/LIST", "/SCAN", "/DUMP", "/SIZEGRAPH", "/UTILGRAPH", "/POLL", "/SEND", "/GET",
                           "/REQLIST", "/ATTACHLIST", "/HELP", "/list", "/Scan"})
    EXPECT_TRUE(isMaintenanceWord(word)) << word;
  // The slash is part of the word, a word's beginning is not enough ("/MAINT" starts with "/M"),
  // and the switches "/C" and "/L" do not count as maintenance.
  for (const char* word : {"", "M", "/", "/C", "/L", "/MAINT", "LIST"}) EXPECT_FALSE(isMaintenanceWord(word)) << word;
}

TEST(ParseCommandLine, LineOptionsAreTakenOutBeforeTheFirstParameter) {
  struct Row {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> parameters;
    // `{}` in a row is the default choice, expected both when no line was named and when the one
    // named was refused.
    LineChoice line;
    std::size_t errors;
  };
  // A refused option adds one error and is still kept out of the parameters: {"--colour", "/L"}
  // leaves just "/L". A device path is refused when a whole component is "..", as in
  // "/dev/pts/..", while "usb-1..2" is an ordinary name.
  const Row kRows[] = {
      {"nothing", {}, {}, {}, 0},
      {"a descriptor line before the node", {"--line=fd:5", "1"}, {"1"}, {LineChoice::Kind::kDescriptor, 5, ""}, 0},
      {"a device line after /L", {"/L", "--line=/dev/ttyS0"}, {"/L"}, {LineChoice::Kind::kDevice, -1, "/dev/ttyS0"}, 0},
      {"QuickBBS parameters keep their order", {"2400", "--line=fd:0", "45", "x", "A", "B", "1"},
       {"2400", "45", "x", "A", "B", "1"}, {LineChoice::Kind::kDescriptor, 0, ""}, 0},
      {"an unknown option", {"--colour", "/L"}, {"/L"}, {}, 1},
      {"a descriptor that is not a number", {"--line=fd:x"}, {}, {}, 1},
      {"a signed descriptor", {"--line=fd:-1"}, {}, {}, 1},
      {"a line that is neither", {"--line=COM1"}, {}, {}, 1},
      {"a device path that climbs out of /dev", {"--line=/dev/../tmp/screens"}, {}, {}, 1},
      {"and one that climbs at its end", {"--line=/dev/pts/.."}, {}, {}, 1},
      {"dots inside a name are no climb", {"--line=/dev/serial/by-id/usb-1..2"}, {},
       {LineChoice::Kind::kDevice, -1, "/dev/serial/by-id/usb-1..2"}, 0},
      {"a single dash is an ordinary parameter", {"-x"}, {"-x"}, {}, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    CommandLine parsed = parseCommandLine(row.arguments);
    EXPECT_EQ(parsed.parameters, row.parameters);
    EXPECT_EQ(parsed.line, row.line);
    // Just the number of errors is compared, so their wording can change without touching this
    // table.
    EXPECT_EQ(parsed.errors.size(), row.errors);
  }
}

}  // namespace
}  // namespace realm
