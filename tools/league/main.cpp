#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "league/commands.hpp"
#include "league/json_document.hpp"
#include "league/league_files.hpp"
#include "league/league_log.hpp"
#include "league/packet_intake.hpp"
#include "league/signing.hpp"
#include "league/usage.hpp"
#include "platform/files/runtime_error.hpp"

int main(int argc, char** argv) {
  using namespace realm;
  using namespace realm::league;
  std::vector<std::string> words;
  int waitSeconds = 10;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "--version") {
      std::cout << (word == "--help" ? leagueUsage() : leagueVersion());
      return 0;
    }
    if (word.starts_with("--wait=")) {
      const std::string number = word.substr(7);
      auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), waitSeconds);
      if (error != std::errc() || end != number.data() + number.size() || waitSeconds < 0 || waitSeconds > 3600) {
        errorLine(word + ": the wait is a number of seconds, 0 to 3600");
        return 1;
      }
    } else if (word.starts_with("-")) {
      errorLine(word + ": no such option");
      std::cerr << leagueUsage();
      return 1;
    } else {
      words.push_back(word);
    }
  }
  const std::string command = words.empty() ? "" : words[0];
  // Once the board is known, what stops a command goes to league.log too.
  std::optional<LeagueLog> log;
  const auto stopped = [&](const std::string& text) {
    if (log)
      log->line(text);
    else
      errorLine(text);
  };
  try {
    if (command == "keygen" && words.size() == 2) {
      const PublicKey key = generateKeyPair(words[1]);
      std::cout << keyHex(key) << "\n";
      return 0;
    }
    const bool known = command == "send" || command == "toss" || command == "hub" || command == "status";
    if (!known || words.size() != 1) {
      errorLine(command.empty() ? "no command" : "not a command: " + command);
      std::cerr << leagueUsage();
      return 1;
    }
    const std::filesystem::path game = std::filesystem::current_path();
    std::optional<LeagueBoard> board = loadLeagueBoard(game);
    if (!board) {
      errorLine((game / kSettingsFile).string() + " is missing: this game is in no league");
      return 1;
    }
    log.emplace(leagueLog(*board));
    SystemClock clock;
    if (command == "send") return runSend(*board, game, clock, waitSeconds);
    if (command == "toss") return runToss(*board, game, clock, waitSeconds);
    if (command == "hub") return runHub(*board);
    return runStatus(*board, game, clock);
  } catch (const LeagueFileError& error) {
    stopped(error.what());
    return 1;
  } catch (const KeyError& error) {
    stopped(error.what());
    return 1;
  } catch (const RuntimeError& error) {
    // The report keeps the run-time's form; the line before it says which
    // file, in full, and why. A file of the game directory is named by the
    // report alone.
    std::error_code ignored;
    stopped(!error.advice().empty() ? error.advice()
                                    : (std::filesystem::current_path(ignored) / error.where()).string() + ": " +
                                          runtimeErrorCause(error.code()));
    stopped(error.report());
    return error.code();
  } catch (const std::exception& error) {
    stopped(error.what());
    return 2;
  }
}
