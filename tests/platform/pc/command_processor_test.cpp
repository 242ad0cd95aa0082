#include "platform/pc/command_processor.hpp"

#include <gtest/gtest.h>

namespace realm {
namespace {

TEST(CommandProcessor, ComspecThenShellThenBinSh) {
  struct Case {
    const char* comspec;
    const char* shell;
    const char* chosen;
  } cases[] = {
      {"/usr/bin/zsh", "/bin/bash", "/usr/bin/zsh"},  // COMSPEC first
      {nullptr, "/bin/bash", "/bin/bash"},            // then SHELL
      {"", "/bin/bash", "/bin/bash"},                 // an empty COMSPEC counts as unset
      {nullptr, nullptr, "/bin/sh"},                  // then the system's shell
      {nullptr, "", "/bin/sh"},
  };
  for (const Case& c : cases) EXPECT_EQ(commandProcessorPath(c.comspec, c.shell), c.chosen);
}

}  // namespace
}  // namespace realm
