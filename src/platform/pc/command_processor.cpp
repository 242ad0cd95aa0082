/*
 * Starts the shell chosen from the environment as a child process and blocks until it ends,
 * changing the door's own handling of the keyboard signals only for that stretch.
 */
#include "platform/pc/command_processor.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace realm {

std::string commandProcessorPath(const char* comspec, const char* shell) {
  if (comspec && *comspec) return comspec;
  if (shell && *shell) return shell;
  return "/bin/sh";
}

void SystemCommandProcessor::run() {
  std::string program = commandProcessorPath(std::getenv("COMSPEC"), std::getenv("SHELL"));
  char* argv[] = {program.data(), nullptr};

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so without this reset the child would inherit the
  // SIG_IGN set below and start deaf to the interrupt and quit keys.
  for (int signal : {SIGPIPE, SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  struct sigaction ignore {}, oldInterrupt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv, environ) == 0) {
    int status = 0;
    // A signal the door handles can interrupt the wait with EINTR; retrying keeps run() from
    // returning while the child still has the terminal.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawnattr_destroy(&attributes);
  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
}

}  // namespace realm
