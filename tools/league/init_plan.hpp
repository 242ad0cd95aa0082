#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "league/binkd_config.hpp"
#include "league/init_answers.hpp"
#include "league/league_board.hpp"

// What `realmholds-league init` asks, and what it will write: the
// answers, each checked as it comes, gathered into a plan that names every
// file and directory before any is made.

namespace realm::league {

struct InitPlan {
  std::filesystem::path game;  // absolute
  bool hub = false;
  std::string boardName;
  FtnAddress address;
  BoardSettings settings;  // LEAGUE.CFG, its paths as answered
  BinkdSettings binkd;     // its paths absolute
  std::filesystem::path binkdConfig;
  // A roster is written only at the hub, when there is none; a key pair
  // made only when the key file is not there.
  bool newRoster = false;
  std::string leagueName;
  bool newKey = false;
  std::optional<PublicKey> key;  // the key of a key file that is there
  std::vector<std::filesystem::path> directories;

  std::filesystem::path resolved(const std::filesystem::path& answer) const {
    return (answer.is_absolute() ? answer : game / answer).lexically_normal();
  }
};

// The names of the answers a script's file may give.
std::vector<std::string> initAnswerNames();

// Asks every question for the game directory `game` (absolute); nothing
// when the answers ended first.
std::optional<InitPlan> askInitPlan(const std::filesystem::path& game, Answers& answers);

}  // namespace realm::league
