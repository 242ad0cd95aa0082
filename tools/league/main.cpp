#include <charconv>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "league/commands.hpp"
#include "league/json_document.hpp"
#include "league/league_files.hpp"
#include "league/signing.hpp"
#include "league/usage.hpp"
#include "platform/files/runtime_error.hpp"

namespace {

// The number after "--NAME=" in `word`, from `low` to `high`; false with a
// message when it is none.
template <typename Number>
bool numberOption(const std::string& word, const std::string& name, Number low, Number high, const char* unit,
                  Number& out) {
  const std::string number = word.substr(name.size() + 3);
  Number value{};
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || error != std::errc() || end != number.data() + number.size() || value < low || value > high) {
    std::cerr << "realmholds-league: " << word << ": the " << name << " is a number of " << unit << ", " << low
              << " to " << high << "\n";
    return false;
  }
  out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace realm;
  using namespace realm::league;
  std::vector<std::string> words;
  RunOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "--version") {
      std::cout << (word == "--help" ? leagueUsage() : leagueVersion());
      return 0;
    }
    bool good = true;
    if (word.starts_with("--wait="))
      good = numberOption(word, "wait", 0, 3600, "seconds", options.waitSeconds);
    else if (word.starts_with("--busy-wait="))
      good = numberOption(word, "busy-wait", 0, 600, "seconds", options.busy.waitSeconds);
    else if (word.starts_with("--stale-busy="))
      good = numberOption(word, "stale-busy", 60LL, 30LL * 86400, "seconds", options.busy.staleSeconds);
    else if (word.starts_with("--keep-days="))
      good = numberOption(word, "keep-days", 1, 3650, "days", options.keepDays);
    else if (word.starts_with("-")) {
      std::cerr << "realmholds-league: " << word << ": no such option\n" << leagueUsage();
      return 1;
    } else {
      words.push_back(word);
    }
    if (!good) return 1;
  }
  options.busy.nowSeconds = static_cast<long long>(std::time(nullptr));
  const std::string command = words.empty() ? "" : words[0];
  try {
    if (command == "keygen" && words.size() == 2) {
      const PublicKey key = generateKeyPair(words[1]);
      std::cout << keyHex(key) << "\n";
      return 0;
    }
    const bool known = ((command == "send" || command == "toss" || command == "hub" || command == "status") &&
                        words.size() == 1) ||
                       (command == "resend" && words.size() == 3);
    if (!known) {
      std::cerr << "realmholds-league: " << (command.empty() ? "no command" : "not a command: " + command) << "\n"
                << leagueUsage();
      return 1;
    }
    long long fromSequence = 0;
    if (command == "resend") {
      const std::string& number = words[2];
      auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fromSequence);
      if (error != std::errc() || end != number.data() + number.size() || fromSequence < 1) {
        std::cerr << "realmholds-league: " << number << ": the sequence to send again from is a number from 1\n";
        return 1;
      }
    }
    const std::filesystem::path game = std::filesystem::current_path();
    std::optional<LeagueBoard> board = loadLeagueBoard(game);
    if (!board) {
      std::cerr << "realmholds-league: " << (game / kSettingsFile).string()
                << " is missing: this game is in no league\n";
      return 1;
    }
    SystemClock clock;
    if (command == "send") return runSend(*board, game, clock, options);
    if (command == "toss") return runToss(*board, game, clock, options);
    if (command == "hub") return runHub(*board, clock, options);
    if (command == "resend") return runResend(*board, words[1], fromSequence, clock, options);
    return runStatus(*board, game, clock);
  } catch (const LeagueFileError& error) {
    std::cerr << "realmholds-league: " << error.what() << "\n";
    return 1;
  } catch (const KeyError& error) {
    std::cerr << "realmholds-league: " << error.what() << "\n";
    return 1;
  } catch (const RuntimeError& error) {
    std::cerr << "realmholds-league: " << error.report() << "\n";
    return error.code();
  } catch (const std::exception& error) {
    std::cerr << "realmholds-league: " << error.what() << "\n";
    return 2;
  }
}
