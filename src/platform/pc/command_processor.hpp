#pragma once
#include <string>

// The command processor of the sysop's shell key: stands in for DOS's
// "run COMSPEC and wait" with the program's own handlers swapped out.

namespace realm {

// The program to run: COMSPEC when it is set and not empty, else SHELL,
// else /bin/sh. The values are passed in so the choice can be tested.
std::string commandProcessorPath(const char* comspec, const char* shell);

class CommandProcessor {
 public:
  virtual ~CommandProcessor() = default;
  // Runs the command processor with an empty command line and waits for it
  // to end. A missing or failing program is not reported.
  virtual void run() = 0;
};

// Runs the program chosen from the environment, with the terminal's
// signals at their defaults in the child and the door deaf to the
// keyboard's interrupt and quit keys while it waits.
class SystemCommandProcessor final : public CommandProcessor {
 public:
  void run() override;
};

}  // namespace realm
