#pragma once
// A game set for shared play: the menus its callers meet, a drop file for
// each node, the sysop's program and the world as last saved.

#include <filesystem>
#include <string>
#include <vector>

#include "game_directory.hpp"
#include "visit_steps.hpp"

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

// A game set for shared play, with Mary Jones on node 1 and Bob Smith on
// node 2; false when the sysop's program could not turn it on.
inline bool prepareSharedGame(const std::filesystem::path& dir) {
  prepareGame(dir);
  writeDorinfo(dir, 2, "bob", "smith");
  return runAdmin(dir, {"shared", "on"}).status == 0;
}

// The door for the caller of `node`, with `extra` options, on pipes or (with
// `line`) a socket pair as its descriptor 3.
inline DoorVisit startNode(const std::filesystem::path& dir, int node, std::vector<std::string> extra = {},
                           CallerLine line = CallerLine::pipes()) {
  std::vector<std::string> arguments{kDoorProgram};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  arguments.push_back(std::to_string(node));
  return startDoor(dir, arguments, std::move(line));
}
inline DoorVisit startSocketNode(const std::filesystem::path& dir, int node, std::vector<std::string> extra = {}) {
  extra.insert(extra.begin(), "--line=fd:3");
  return startNode(dir, node, std::move(extra), CallerLine::socketPair(3));
}

inline GameState savedWorld(const std::filesystem::path& dir) {
  GameState state;
  state.directory = dir;
  loadWorld(state);
  return state;
}

}  // namespace realm::e2e
