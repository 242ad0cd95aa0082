#pragma once
// The game directory of an end-to-end test and the programs that play in
// it: what the tests write there and read back.

#include <time.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "newgame/new_game.hpp"

namespace realm::e2e {

inline const std::string kDoorProgram = REALM_BINARY_DIR "/realmholds";
inline const std::string kNewGameProgram = REALM_BINARY_DIR "/realmholds-newgame";

inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The game's own files (*.RLM) with their bytes, by name.
inline std::map<std::string, std::string> gameFiles(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".RLM") files[entry.path().filename().string()] = fileText(entry.path());
  return files;
}

// A new game (seed 11) as a BBS leaves it for node 1: Config.dor for
// DORINFO files (type 7) and DORINFO1.DEF for the caller Mary Jones with
// ANSI graphics (value 2) and 60 minutes.
inline void prepareGame(const std::filesystem::path& dir) {
  writeNewGame(dir, 11);
  writeFile(dir / "Config.dor",
            "Sam\r\nSysop\r\nNight Owl\r\n7 Rbbs-pc 16.1\r\n0\r\nYES\r\n7\r\n0\r\n0\r\n7\r\nYES\r\nYES\r\nYES\r\n"
            "1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n");
  writeFile(dir / "DORINFO1.DEF",
            "Night Owl\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n \r\nmary\r\njones\r\nSpringfield\r\n2\r\n30\r\n60\r\n");
}

// What the caller's screen shows as text: escape sequences and carriage
// returns taken out.
inline std::string plainText(const std::string& output) {
  static const std::regex kEscape("\x1b\\[[0-9;?]*[A-Za-z]|\r");
  return std::regex_replace(output, kEscape, "");
}

inline long long monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace realm::e2e
