#include "admin/admin_command.hpp"

#include <gtest/gtest.h>

namespace realm::admin {
namespace {

TEST(AdminCommand, ReadsEachCommandAndRefusesWhatItCannotUse) {
  struct Row {
    std::vector<std::string> arguments;
    bool usable;
    CommandKind kind = CommandKind::help;
    int nation = 0;
    std::string name = "";
    int days = 0;
    bool yes = false;
    std::optional<std::uint64_t> seed = std::nullopt;
  };
  const Row kRows[] = {
      {{"--help"}, true, CommandKind::help},
      {{"--version"}, true, CommandKind::version},
      {{"g", "rulers"}, true, CommandKind::rulers},
      {{"g", "barred"}, true, CommandKind::barred},
      {{"g", "free", "20"}, true, CommandKind::freeNation, 20},
      {{"g", "unbar", "Mary Jones"}, true, CommandKind::unbar, 0, "Mary Jones"},
      {{"g", "unbar", "mary", "jones"}, true, CommandKind::unbar, 0, "mary jones"},  // words joined by a blank
      {{"g", "visits"}, true, CommandKind::visits},
      {{"g", "visits", "--days", "7"}, true, CommandKind::visits, 0, "", 7},
      {{"g", "visits", "--days=30"}, true, CommandKind::visits, 0, "", 30},
      {{"g", "reset"}, true, CommandKind::reset},
      {{"g", "reset", "--yes"}, true, CommandKind::reset, 0, "", 0, true},
      {{"g", "reset", "--seed", "12", "--yes"}, true, CommandKind::reset, 0, "", 0, true, 12},
      {{"g", "reset", "--seed=18446744073709551615"}, true, CommandKind::reset, 0, "", 0, false,
       18446744073709551615ull},
      {{}, false},                               // nothing
      {{"g"}, false},                            // no command
      {{"-h", "rulers"}, false},                 // a dash word is no directory
      {{"g", "rule"}, false},                    // no such command
      {{"g", "rulers", "x"}, false},             // rulers takes nothing more
      {{"g", "barred", "x"}, false},             // nor barred
      {{"g", "free"}, false},                    // no nation
      {{"g", "free", "0"}, false},               // nations are 1..20
      {{"g", "free", "21"}, false},
      {{"g", "free", "+3"}, false},              // digits only
      {{"g", "free", "3", "4"}, false},          // one at a time
      {{"g", "unbar"}, false},                   // no name
      {{"g", "unbar", ""}, false},               // an empty one
      {{"g", "visits", "--days"}, false},        // no count
      {{"g", "visits", "--days", "0"}, false},   // at least a day
      {{"g", "visits", "--days=1x"}, false},
      {{"g", "visits", "--weeks", "2"}, false},  // no such option
      {{"reset", "--yes", "g"}, false},          // the directory comes first, as for every command
      {{"g", "reset", "--yes", "--yes"}, false}, // each option once
      {{"g", "reset", "-y"}, false},
      {{"g", "reset", "--seed"}, false},         // no seed
      {{"g", "reset", "--seed", "-1"}, false},   // digits only
      {{"g", "reset", "--seed=18446744073709551616"}, false},  // more than a seed holds
      {{"g", "reset", "--seed", "1", "--seed", "2"}, false},
      {{"g", "reset", "other"}, false},          // one directory
  };
  for (const Row& row : kRows) {
    std::string shown;
    for (const std::string& word : row.arguments) shown += "[" + word + "]";
    SCOPED_TRACE(shown);
    const std::optional<AdminCommand> command = parseAdminCommand(row.arguments);
    ASSERT_EQ(command.has_value(), row.usable);
    if (!command) continue;
    EXPECT_EQ(command->kind, row.kind);
    EXPECT_EQ(command->nation, row.nation);
    EXPECT_EQ(command->name, row.name);
    EXPECT_EQ(command->days, row.days);
    EXPECT_EQ(command->yes, row.yes);
    EXPECT_EQ(command->seed, row.seed);
    if (row.arguments.size() > 1) {
      EXPECT_EQ(command->directory, "g");
    }
  }
}

// A nation number out of range is said so; other unusable lines get the
// usage (an empty complaint).
TEST(AdminCommand, SaysWhenANationNumberIsOutOfRange) {
  struct Row {
    std::vector<std::string> arguments;
    std::string complaint;
  };
  const std::string kRange = "nation numbers are 1 to 20";
  const Row kRows[] = {
      {{"g", "free", "0"}, kRange},
      {{"g", "free", "21"}, kRange},
      {{"g", "free", "-3"}, kRange},
      {{"g", "free", "+3"}, kRange},
      {{"g", "free", "99999999999999999999"}, kRange},  // too long for any int
      {{"g", "free", "007"}, ""},                      // usable: no complaint
      {{"g", "free", "x"}, ""},                        // no number: the usage
      {{"g", "free", "-"}, ""},
      {{"g", "free", "3x"}, ""},
      {{"g", "free", "21", "4"}, ""},
      {{"g", "rulers", "21"}, ""},
      {{"g", "free"}, ""},
  };
  for (const Row& row : kRows) {
    std::string shown;
    for (const std::string& word : row.arguments) shown += "[" + word + "]";
    SCOPED_TRACE(shown);
    EXPECT_EQ(usageComplaint(row.arguments), row.complaint);
  }
}

}  // namespace
}  // namespace realm::admin
