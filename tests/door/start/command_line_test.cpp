/*
 * Checks, by tables of inputs and expected results, how the door's argument words are split and
 * how the first remaining word picks what the door does. parseCommandLine is given the raw words
 * and yields options, a line choice, errors and the leftover parameters; startMode and
 * isMaintenanceWord are tried on parameters directly, without going through the parser. The tests
 * share no state, so a new case is usually just a new row.
 */
#include <gtest/gtest.h>

#include "door/start/command_line.hpp"

namespace realm {
namespace {

// Words are matched whole and with case ignored: /c means set-up, yet /C2 and /CONFIG fall through
// to the drop file, as do words such as 1 and 2400 that are no switch at all.
TEST(StartMode, TheFirstParameter) {
  struct Row {
    std::vector<std::string> parameters;
    StartMode mode;
  };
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
    // The joined words label a failing row; for the empty list the label is blank.
    for (const std::string& p : row.parameters) shown += p + " ";
    EXPECT_EQ(startMode(row.parameters), row.mode) << shown;
  }
}

TEST(IsMaintenanceWord, EveryWord) {
  for (const char* word : {"/M", "/LIST", "/SCAN", "/DUMP", "/SIZEGRAPH", "/UTILGRAPH", "/POLL", "/SEND", "/GET",
                           "/REQLIST", "/ATTACHLIST", "/HELP", "/list", "/Scan"})
    EXPECT_TRUE(isMaintenanceWord(word)) << word;
  // Near misses: the slash is required, /MAINT shows that beginning with /M is not enough, and /C
  // and /L choose modes of their own without being maintenance words.
  for (const char* word : {"", "M", "/", "/C", "/L", "/MAINT", "LIST"}) EXPECT_FALSE(isMaintenanceWord(word)) << word;
}

TEST(ParseCommandLine, LineOptionsAreTakenOutBeforeTheFirstParameter) {
  // An expected line of {} is a default LineChoice, which the parser must leave in place when no
  // --line= was accepted, including after a rejected one.
  struct Row {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> parameters;
    LineChoice line;
    std::size_t errors;
  };
  // Options are consumed up to the first word that is not one: {--line=fd:5, 1} leaves {1} and
  // descriptor 5, while {/L, --line=/dev/ttyS0} leaves both words as parameters. A rejected option
  // is consumed too, so --colour before /L adds one error and still leaves /L. In a device path a
  // whole .. component is refused, but usb-1..2 passes.
  const Row kRows[] = {
      {"nothing", {}, {}, {}, 0},
      {"a descriptor line before the node", {"--line=fd:5", "1"}, {"1"}, {LineChoice::Kind::kDescriptor, 5, ""}, 0},
      {"a device line before /L", {"--line=/dev/ttyS0", "/L"}, {"/L"}, {LineChoice::Kind::kDevice, -1, "/dev/ttyS0"}, 0},
      {"QuickBBS parameters keep their order", {"--line=fd:0", "2400", "45", "x", "A", "B", "1"},
       {"2400", "45", "x", "A", "B", "1"}, {LineChoice::Kind::kDescriptor, 0, ""}, 0},
      {"a line after the first parameter is a parameter", {"/L", "--line=/dev/ttyS0"}, {"/L", "--line=/dev/ttyS0"},
       {}, 0},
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

// A BBS fills parameters from what a caller chose (QuickBBS passes the
// caller's names as parameters 4 and 5): a name that looks like an option
// stays a name, after any first parameter, and after "--".
TEST(ParseCommandLine, AWordAfterTheFirstParameterIsNeverAnOption) {
  // Names shaped like options and switches. The end mark -- is among them, to show that even it is
  // plain text once a parameter or an earlier -- has come.
  const std::vector<std::string> kNames = {"--bulletins=DIR", "--idle=0", "--line=fd:0", "--check", "-h",
                                           "--help", "/L", "--game=/tmp", "--", "-?", "--dropfile=/etc/passwd", "--ansi"};
  struct Place {
    const char* what;
    std::vector<std::string> before;  // the words before the name
    std::vector<std::string> after;   // and after it
    std::vector<std::string> parametersBefore;  // the parameters of `before`
    DoorOptions options;                        // the options of `before`
  };
  // Each place is run with each name. For the last-name row and --idle=0 the words are 38400 60 x
  // John --idle=0 1, and all six must come back in order with default options. In the last row the
  // -- is dropped, so parametersBefore is empty although before holds two words.
  const Place kPlaces[] = {
      {"QuickBBS first name", {"38400", "60", "x"}, {"Smith", "1"}, {"38400", "60", "x"}, {}},
      {"QuickBBS last name", {"38400", "60", "x", "John"}, {"1"}, {"38400", "60", "x", "John"}, {}},
      {"QuickBBS graphics", {"38400", "60", "x", "John", "Smith"}, {}, {"38400", "60", "x", "John", "Smith"}, {}},
      {"after a DORINFO node", {"1"}, {}, {"1"}, {}},
      {"after /L", {"/L"}, {}, {"/L"}, {}},
      {"after /C", {"/C"}, {}, {"/C"}, {}},
      {"after a maintenance word", {"/POLL"}, {}, {"/POLL"}, {}},
      {"after options and a first parameter", {"--game=g", "--utf8", "38400"}, {}, {"38400"},
       {.gameDirectory = "g", .utf8 = true}},
      {"after an explicit end of options", {"--game=g", "--"}, {"60"}, {}, {.gameDirectory = "g"}},
  };
  for (const Place& place : kPlaces) {
    for (const std::string& name : kNames) {
      SCOPED_TRACE(std::string(place.what) + ": " + name);
      std::vector<std::string> arguments = place.before;
      arguments.push_back(name);
      arguments.insert(arguments.end(), place.after.begin(), place.after.end());
      std::vector<std::string> expected = place.parametersBefore;
      expected.push_back(name);
      expected.insert(expected.end(), place.after.begin(), place.after.end());
      const CommandLine parsed = parseCommandLine(arguments);
      EXPECT_EQ(parsed.parameters, expected);
      // Options are compared whole, so a name such as --ansi that leaked into them fails here even
      // if it also stayed among the parameters.
      EXPECT_EQ(parsed.options, place.options);
      EXPECT_EQ(parsed.line, LineChoice{});
      EXPECT_TRUE(parsed.errors.empty());
    }
  }
}

TEST(ParseCommandLine, TwoDashesEndTheOptions) {
  struct Row {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> parameters;
    bool help;
  };
  // The first -- is consumed and stops option parsing, and what follows passes through as it
  // stands, so {--, --} yields a single --. A -h is a request for help in front of the mark and a
  // parameter behind it.
  const Row kRows[] = {
      {"a first parameter that begins with dashes", {"--", "--idle=0"}, {"--idle=0"}, false},
      {"a first parameter -h", {"--", "-h"}, {"-h"}, false},
      {"a second -- is a parameter", {"--", "--"}, {"--"}, false},
      {"-h before the end still asks for the usage", {"-h", "--", "1"}, {"1"}, true},
      {"nothing after it", {"--"}, {}, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const CommandLine parsed = parseCommandLine(row.arguments);
    EXPECT_EQ(parsed.parameters, row.parameters);
    EXPECT_EQ(parsed.options.help, row.help);
    EXPECT_TRUE(parsed.errors.empty());
  }
}

}  // namespace
}  // namespace realm
