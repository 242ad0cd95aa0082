// realmholds-newgame DIR [--seed N]: writes a new game's seven files.
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "newgame/new_game.hpp"
#include "platform/runtime_error.hpp"

int main(int argc, char** argv) {
  std::string directory;
  std::uint64_t seed = std::random_device{}();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg.rfind("--seed=", 0) == 0) {
      seed = std::strtoull(arg.c_str() + 7, nullptr, 10);
    } else if (directory.empty() && arg.rfind("--", 0) != 0) {
      directory = arg;
    } else {
      directory.clear();
      break;
    }
  }
  if (directory.empty()) {
    std::cerr << "usage: realmholds-newgame DIR [--seed N]\n";
    return 2;
  }
  try {
    realm::writeNewGame(directory, seed);
  } catch (const realm::RuntimeError& error) {
    std::cerr << error.report() << "\n";
    return error.code();
  }
  return 0;
}
