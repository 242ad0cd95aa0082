#pragma once
// A game set for shared play: the menus its callers meet, a drop file for
// each node, the sysop's program and the world as last saved.

#include <filesystem>
#include <string>
#include <vector>

#include "game_directory.hpp"

namespace realm::e2e {

constexpr const char* kMainPrompt = "W,?] ";
constexpr const char* kDomesticPrompt = "Domestic command [A,C,H,M,Q,R,T,V,?] ";
constexpr const char* kEconomyPrompt = "Economic option [B,E,G,H,I,O,P,Q,V,?] ";
constexpr const char* kDiplomacyPrompt = "Diplomacy command [A,C,D,H,L,M,Q,S,V,?] ";
constexpr const char* kCommodityPrompt = "which commodity [A,E,M,N,I,T,Q,?] ";
constexpr const char* kCommodityKeys = "AEMNIT";

inline void writeDorinfo(const std::filesystem::path& dir, int node, const std::string& first,
                         const std::string& last) {
  writeFile(dir / ("DORINFO" + std::to_string(node) + ".DEF"),
            dropFile({"Night Owl", "Sam", "Sysop", "COM1", "19200 BAUD,N,8,1", " ", first, last, "Springfield", "2",
                      "30", "60"}));
}

inline testing::ProgramRun runAdmin(const std::filesystem::path& dir, const std::vector<std::string>& words) {
  std::vector<std::string> arguments{kAdminProgram, dir.string()};
  arguments.insert(arguments.end(), words.begin(), words.end());
  return testing::runProgram(arguments);
}

inline GameState savedWorld(const std::filesystem::path& dir) {
  GameState state;
  state.directory = dir;
  loadWorld(state);
  return state;
}

}  // namespace realm::e2e
