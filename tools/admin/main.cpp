// realmholds-admin DIR COMMAND: the sysop's game-keeping commands.
#include <iostream>
#include <string>
#include <vector>

#include "admin/admin_command.hpp"
#include "admin/admin_usage.hpp"
#include "admin/run_admin.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::optional<realm::admin::AdminCommand> command = realm::admin::parseAdminCommand(arguments);
  if (!command) {
    std::cerr << realm::admin::adminUsage();
    return realm::admin::kUsage;
  }
  realm::SystemClock clock;
  return realm::admin::runAdminCommand(*command, clock, std::cout, std::cerr);
}
