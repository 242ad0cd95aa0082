#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line of realmholds-admin, read into what it asks for.

namespace realm::admin {

enum class CommandKind { help, version, rulers, barred, freeNation, unbar, visits, shared, reset };

struct AdminCommand {
  CommandKind kind = CommandKind::help;
  std::string directory;
  int nation = 0;     // free: 1..20
  std::string name;   // unbar: the caller's name as typed (several words joined by a blank)
  int days = 0;       // visits: 0 for the whole log
  std::string setting;  // shared: "on", "off" or "status"
  bool yes = false;   // reset: --yes, without the question
  std::optional<std::uint64_t> seed;  // reset: --seed N; else the program draws one
};

// The command the arguments (without the program's name) ask for; nothing
// when they cannot be used.
std::optional<AdminCommand> parseAdminCommand(const std::vector<std::string>& arguments);

// What is wrong with arguments parseAdminCommand cannot use, when it is
// more than their form: a nation number out of range. Empty otherwise.
std::string usageComplaint(const std::vector<std::string>& arguments);

}  // namespace realm::admin
