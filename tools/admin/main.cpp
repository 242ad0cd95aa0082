// realmholds-admin DIR COMMAND: the sysop's game-keeping commands.
#include <unistd.h>

#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "admin/admin_command.hpp"
#include "admin/admin_usage.hpp"
#include "admin/run_admin.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::optional<realm::admin::AdminCommand> command = realm::admin::parseAdminCommand(arguments);
  if (!command) {
    const std::string complaint = realm::admin::usageComplaint(arguments);
    std::cerr << (complaint.empty() ? realm::admin::adminUsage() : "realmholds-admin: " + complaint + "\n");
    return realm::admin::kUsage;
  }
  // A reset without --seed draws its world as realmholds-newgame does.
  if (command->kind == realm::admin::CommandKind::reset && !command->seed) command->seed = std::random_device{}();
  realm::SystemClock clock;
  // The question waits for the sysop at most this long, then counts as no.
  constexpr int kAnswerWaitMs = 10 * 60 * 1000;
  realm::admin::TerminalQuestion question(STDIN_FILENO, std::cerr, kAnswerWaitMs);
  const int status = realm::admin::runAdminCommand(*command, clock, question, std::cout, std::cerr);
  // A table sent to a full disk or a closed pipe is no success.
  if (!std::cout.flush() && status == realm::admin::kDone) {
    std::cerr << "realmholds-admin: standard output could not be written\n";
    return realm::admin::kOutputLost;
  }
  return status;
}
