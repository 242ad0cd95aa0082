#pragma once
// Scripted visits of the door as a BBS runs it, in a game directory made
// by prepareGame (DORINFO1.DEF for Mary Jones on node 1).

#include <filesystem>
#include <string>
#include <vector>

#include "game_directory.hpp"

namespace realm::e2e {

// One step of a scripted visit: wait for the prompt, then type.
struct VisitStep {
  const char* prompt;
  const char* keys;
};

// The door in `dir` with `arguments`, its caller on `line` (pipes unless
// told).
inline DoorVisit startDoor(const std::filesystem::path& dir, std::vector<std::string> arguments = {kDoorProgram, "1"},
                           CallerLine line = CallerLine::pipes()) {
  return DoorVisit(std::move(line), {.arguments = std::move(arguments), .directory = dir});
}

// A new caller passes the title, takes the nation offered and waits at the
// department menu. True when the visit went so far.
inline bool reachDepartmentMenu(Connection& caller) {
  if (!caller.waitFor("(-*-)") || !caller.type("x")) return false;
  if (!caller.waitFor("Do you wish to take control of it? ") || !caller.type("Y")) return false;
  return caller.waitFor("W,?] ");
}

// Warms a game up: Mary Jones takes her nation and the day's maintenance
// runs, so later visits of the day write nothing unless they quit. True
// when the visit went as planned.
inline bool warmUp(const std::filesystem::path& dir) {
  prepareGame(dir);
  DoorVisit visit = startDoor(dir);
  Connection& caller = visit.caller();
  if (!reachDepartmentMenu(caller)) return false;
  if (!caller.type("Q") || !caller.waitFor("sure? ") || !caller.type("Y")) return false;
  return visit.end(10000).exitedWith(0);
}

}  // namespace realm::e2e
