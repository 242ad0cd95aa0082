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
    const std::string complaint = realm::admin::usageComplaint(arguments);
    std::cerr << (complaint.empty() ? realm::admin::adminUsage() : "realmholds-admin: " + complaint + "\n");
    return realm::admin::kUsage;
  }
  realm::SystemClock clock;
  const int status = realm::admin::runAdminCommand(*command, clock, std::cout, std::cerr);
  // A table sent to a full disk or a closed pipe is no success.
  if (!std::cout.flush() && status == realm::admin::kDone) {
    std::cerr << "realmholds-admin: standard output could not be written\n";
    return realm::admin::kOutputLost;
  }
  return status;
}
