#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "league/commands.hpp"
#include "league/init.hpp"
#include "league/json_document.hpp"
#include "league/league_files.hpp"
#include "league/league_log.hpp"
#include "league/packet_intake.hpp"
#include "league/roster_commands.hpp"
#include "league/signing.hpp"
#include "league/usage.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/pc/process_memory.hpp"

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

// The options that name a directory, a file or a text, each once.
struct TextOptions {
  std::optional<std::string> game;     // --game=DIR: where the command runs
  std::optional<std::string> answers;  // --answers=FILE: init's answers
  realm::league::RosterMember member;  // --board=NAME, --address=ADDRESS
};

// The words and options of the command line; `exitCode` when the run ends
// here (the help, the version, or a bad option, already reported).
struct Arguments {
  std::vector<std::string> words;
  realm::league::RunOptions options;
  TextOptions texts;
  std::optional<int> exitCode;
};

// The text after "--NAME=" in `word` into `out`; false with a message when
// it is empty or the option came before.
bool textOption(const std::string& word, const std::string& name, std::optional<std::string>& out) {
  const std::string text = word.substr(name.size() + 3);
  if (text.empty() || out) {
    realm::league::errorLine(word + (out ? ": given twice" : ": the " + name + " is empty"));
    return false;
  }
  out = text;
  return true;
}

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
    else if (word.starts_with("--game="))
      good = textOption(word, "game", arguments.texts.game);
    else if (word.starts_with("--answers="))
      good = textOption(word, "answers", arguments.texts.answers);
    else if (word.starts_with("--board="))
      good = textOption(word, "board", arguments.texts.member.board);
    else if (word.starts_with("--address="))
      good = textOption(word, "address", arguments.texts.member.address);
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

// True for the words of a roster command.
bool rosterCommand(const std::vector<std::string>& words) {
  if (words.size() < 2 || words[0] != "roster") return false;
  return (words[1] == "add" && words.size() == 4) || (words[1] == "remove" && words.size() == 3) ||
         (words[1] == "list" && words.size() == 2);
}

// An option given to a command that takes none such; false with a message.
bool optionsFit(const std::vector<std::string>& words, const TextOptions& texts) {
  const bool init = words.size() == 1 && words[0] == "init";
  const bool add = words.size() == 4 && words[0] == "roster" && words[1] == "add";
  if (texts.answers && !init) {
    realm::league::errorLine("--answers is an option of init alone");
    return false;
  }
  if ((texts.member.board || texts.member.address) && !add) {
    realm::league::errorLine("--board and --address are options of roster add alone");
    return false;
  }
  return true;
}

// On a terminal, the typing of a secret hidden as a password's is (its
// echo off); elsewhere nothing is shown anyway.
realm::league::AskedAnswers::HideTyping terminalTyping() {
  if (::isatty(STDIN_FILENO) != 1) return {};
  return [saved = termios{}, hidden = false](bool hide) mutable {
    if (hide && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios quiet = saved;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      hidden = ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    } else if (!hide && hidden) {
      ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
      hidden = false;
    }
  };
}

// init, from the sysop at the terminal or from a script's answers file.
int runInitCommand(const TextOptions& texts) {
  using namespace realm::league;
  const std::filesystem::path game = std::filesystem::current_path();
  if (!texts.answers) {
    AskedAnswers answers(std::cin, std::cout, std::cerr, terminalTyping());
    return runInit(game, answers, std::cout);
  }
  const std::string text = readLeagueFile(*texts.answers, 64 * 1024);
  std::unique_ptr<FileAnswers> answers = FileAnswers::read(text, *texts.answers, initAnswerNames(), std::cerr);
  if (!answers) {
    errorLine("init: nothing was written");
    return 1;
  }
  return runInit(game, *answers, std::cout);
}

// Runs the command the words name, in the game directory of the working
// directory: its exit code. `log` is the board's league.log once the board
// is known.
int runCommand(const std::vector<std::string>& words, const realm::league::RunOptions& options,
               const TextOptions& texts, std::optional<realm::league::LeagueLog>& log) {
  using namespace realm;
  using namespace realm::league;
  const std::string command = words.empty() ? "" : words[0];
  if (!optionsFit(words, texts)) return 1;
  if (command == "keygen" && words.size() == 2) {
    const PublicKey key = generateKeyPair(words[1]);
    std::cout << keyHex(key) << "\n";
    return 0;
  }
  if (command == "init" && words.size() == 1) return runInitCommand(texts);
  const bool known =
      ((command == "send" || command == "toss" || command == "hub" || command == "status") && words.size() == 1) ||
      (command == "resend" && words.size() == 3) || rosterCommand(words);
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
  SystemClock clock;
  if (command == "roster") {
    if (words[1] == "add")
      return runRosterAdd(*board, words[2], words[3], texts.member, clock, options.waitSeconds, std::cout);
    if (words[1] == "remove") return runRosterRemove(*board, words[2], clock, options.waitSeconds, std::cout);
    return runRosterList(*board, std::cout);
  }
  log.emplace(leagueLog(*board));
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
  realm::keepFreedMemory();
  using namespace realm;
  using namespace realm::league;
  Arguments arguments = parseArguments(argc, argv);
  if (arguments.exitCode) return *arguments.exitCode;
  arguments.options.busy.nowSeconds = static_cast<long long>(std::time(nullptr));
  std::optional<LeagueLog> log;
  // The answers file is named from where the command was given.
  if (arguments.texts.answers) arguments.texts.answers = std::filesystem::absolute(*arguments.texts.answers).string();
  if (arguments.texts.game) {
    std::error_code error;
    std::filesystem::current_path(*arguments.texts.game, error);
    if (error) {
      errorLine(*arguments.texts.game + ": the game directory cannot be entered (" + error.message() + ")");
      return 1;
    }
  }
  try {
    return runCommand(arguments.words, arguments.options, arguments.texts, log);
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
