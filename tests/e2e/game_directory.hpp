#pragma once
// The game directory of an end-to-end test and the programs that play in
// it: what the tests write there and read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "newgame/new_game.hpp"
#include "support/caller_line.hpp"
#include "support/child_process.hpp"
#include "support/fixture.hpp"
#include "world/game_state.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm::e2e {

using testing::CallerLine;
using testing::Child;
using testing::ChildEnd;
using testing::ChildSetup;
using testing::Connection;
using testing::DoorVisit;
using testing::kStepMs;
using testing::monotonicMs;
using testing::plainText;
using testing::PtyUse;

inline const std::string kDoorProgram = REALM_BINARY_DIR "/realmholds";
inline const std::string kNewGameProgram = REALM_BINARY_DIR "/realmholds-newgame";
inline const std::string kAdminProgram = REALM_BINARY_DIR "/realmholds-admin";

inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A Config.dor for DOOR32.SYS naming the BBS `bbsName` (code page 437).
inline std::string door32ConfigNaming(const std::string& bbsName) {
  return "Sam\r\nSysop\r\n" + bbsName +
         "\r\n8 Door32.sys\r\n0\r\nYES\r\n7\r\n0\r\n0\r\n7\r\nYES\r\nYES\r\nYES\r\n1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n";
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

// The lines of a drop file with CR LF line ends.
inline std::string dropFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The DOOR32.SYS a BBS writes for a telnet caller on `connection`: Ann Lee,
// logged in as "annie", with an hour left; `emulation` "1" is ANSI, "0"
// plain text.
inline std::string door32For(int connection, const char* emulation = "1") {
  return dropFile({"2", std::to_string(connection), "38400", "Test BBS 1.0", "7", "ann lee", "annie", "50", "60",
                   emulation, "2"});
}

// A new game (seed 11) made by the new-game program, with the help files
// beside it, and `newsLines` lines of news added to this year's paper so
// that reading it from January takes more than a screen.
inline void makeGame(const std::filesystem::path& dir, int newsLines) {
  const testing::ProgramRun made = testing::runProgram({kNewGameProgram, dir.string(), "--seed", "11"});
  ASSERT_EQ(made.status, 0) << testing::describe(made);
  ASSERT_TRUE(std::filesystem::exists(dir / "HELPB"));
  GameState state;
  state.directory = dir;
  for (int n = 1; n <= newsLines; ++n) writeNews(state, "Item " + std::to_string(n) + " of the news.");
  testing::commitHeldWrites(state);
}

// The nation the caller of this identity rules in the saved world; 0 for none.
inline int nationRuledBy(const std::filesystem::path& dir, const std::string& identity) {
  GameState state;
  state.directory = dir;
  loadWorld(state);
  for (int n = 1; n <= kNations; ++n)
    if (state.nation(n).leaderName() == identity) return n;
  return 0;
}

}  // namespace realm::e2e
