#include <charconv>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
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
    realm::league::errorLine(word + ": the " + name + " is a number of " + unit + ", " + std::to_string(low) + " to " +
              std::to_string(high));
    return false;
  }
  out = value;
  return true;
}

// The words and options of the command line; `exitCode` when the run ends
// here (the help, the version, or a bad option, already reported).
struct Arguments {
  std::vector<std::string> words;
  realm::league::RunOptions options;
  std::optional<int> exitCode;
};

Arguments parseArguments(int argc, char** argv) {
  using namespace realm::league;
  Arguments arguments;
  RunOptions& options = arguments.options;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "--version") {
      std::cout << (word == "--help" ? leagueUsage() : leagueVersion());
      arguments.exitCode = 0;
      return arguments;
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
      errorLine(word + ": no such option");
      std::cerr << leagueUsage();
      arguments.exitCode = 1;
      return arguments;
    } else {
      arguments.words.push_back(word);
    }
    if (!good) {
      arguments.exitCode = 1;
      return arguments;
    }
  }
  return arguments;
}

// The sequence `resend` sends again from, a number from 1; none, with a
// message, when `number` is no such number.
std::optional<long long> resendSequence(const std::string& number) {
  long long fromSequence = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fromSequence);
  if (error != std::errc() || end != number.data() + number.size() || fromSequence < 1) {
    realm::league::errorLine(number + ": the sequence to send again from is a number from 1");
    return std::nullopt;
  }
  return fromSequence;
}

// Runs the command the words name, in the game directory of the working
// directory: its exit code. `log` is the board's league.log once the board
// is known.
int runCommand(const std::vector<std::string>& words, const realm::league::RunOptions& options,
               std::optional<realm::league::LeagueLog>& log) {
  using namespace realm;
  using namespace realm::league;
  const std::string command = words.empty() ? "" : words[0];
  if (command == "keygen" && words.size() == 2) {
    const PublicKey key = generateKeyPair(words[1]);
    std::cout << keyHex(key) << "\n";
    return 0;
  }
  const bool known =
      ((command == "send" || command == "toss" || command == "hub" || command == "status") && words.size() == 1) ||
      (command == "resend" && words.size() == 3);
  if (!known) {
    errorLine(command.empty() ? "no command" : "not a command: " + command);
    std::cerr << leagueUsage();
    return 1;
  }
  long long fromSequence = 0;
  if (command == "resend") {
    const std::optional<long long> sequence = resendSequence(words[2]);
    if (!sequence) return 1;
    fromSequence = *sequence;
  }
  const std::filesystem::path game = std::filesystem::current_path();
  std::optional<LeagueBoard> board = loadLeagueBoard(game);
  if (!board) {
    errorLine((game / kSettingsFile).string() + " is missing: this game is in no league");
    return 1;
  }
  log.emplace(leagueLog(*board));
  SystemClock clock;
  if (command == "send") return runSend(*board, game, clock, options);
  if (command == "toss") return runToss(*board, game, clock, options);
  if (command == "hub") return runHub(*board, clock, options);
  if (command == "resend") return runResend(*board, words[1], fromSequence, clock, options);
  return runStatus(*board, game, clock);
}

// A line of what stopped a command: in league.log too once the board is
// known, else on standard error.
void stopped(const std::optional<realm::league::LeagueLog>& log, const std::string& text) {
  if (log)
    log->line(text);
  else
    realm::league::errorLine(text);
}

// The report keeps the run-time's form; the line before it says which
// file, in full, and why. A file of the game directory is named by the
// report alone. The exit code.
int reportRuntimeError(const std::optional<realm::league::LeagueLog>& log, const realm::RuntimeError& error) {
  std::error_code ignored;
  stopped(log, !error.advice().empty() ? error.advice()
                                       : (std::filesystem::current_path(ignored) / error.where()).string() + ": " +
                                             realm::league::runtimeErrorCause(error.code()));
  stopped(log, error.report());
  return error.code();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace realm;
  using namespace realm::league;
  Arguments arguments = parseArguments(argc, argv);
  if (arguments.exitCode) return *arguments.exitCode;
  arguments.options.busy.nowSeconds = static_cast<long long>(std::time(nullptr));
  std::optional<LeagueLog> log;
  try {
    return runCommand(arguments.words, arguments.options, log);
  } catch (const LeagueFileError& error) {
    stopped(log, error.what());
    return 1;
  } catch (const KeyError& error) {
    stopped(log, error.what());
    return 1;
  } catch (const RuntimeError& error) {
    return reportRuntimeError(log, error);
  } catch (const std::exception& error) {
    stopped(log, error.what());
    return 2;
  }
}
