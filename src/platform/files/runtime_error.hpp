#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

// The run-time's stop on a failed file operation, and the program's orderly
// end. Both unwind to main, which reports and exits with the code.

namespace realm {

// The code beside errno values: a short read or a record past the end of a
// file.
inline constexpr int kShortRead = 100;

// A game file could not be opened, read or written.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int code, std::string where)
      : std::runtime_error("Runtime error " + std::to_string(code) + " at " + where + "."),
        code_(code),
        where_(std::move(where)) {}
  int code() const { return code_; }
  const std::string& where() const { return where_; }
  // The one-line report: "Runtime error N at WHERE."
  std::string report() const { return what(); }
  // A line for the sysop shown before the report, saying what to change
  // when the cause is known (a drop file of another kind than configured);
  // empty for most errors.
  const std::string& advice() const { return advice_; }
  RuntimeError withAdvice(std::string advice) const {
    RuntimeError advised = *this;
    advised.advice_ = std::move(advice);
    return advised;
  }

 private:
  int code_;
  std::string where_;
  std::string advice_;
};

// The account this program runs as (its effective user id).
unsigned runningAccount();

// `error` with the advice for a permission error (EACCES, EPERM) on a file
// or directory that belongs to another account than `account`: which file
// (or the game directory) belongs to whom, the account the door runs as,
// and the chown that gives the game directory back. The file is the first
// word of the error's WHERE, in `gameDirectory` unless it is a path of its
// own. Any other error, an error that has its advice, or a file and
// directory of `account`'s own come back as they were: the cause is then
// not known.
RuntimeError withOwnerAdvice(const RuntimeError& error, const std::filesystem::path& gameDirectory,
                             unsigned account = runningAccount());

// The program ends here with this exit code (after a save, or on one of the
// door's own stops such as lost carrier or the time limit), and how, for the
// visit log ("quit and saved", "carrier lost", ...).
class ProgramExit {
 public:
  explicit ProgramExit(int code, std::string how = "ended") : code_(code), how_(std::move(how)) {}
  int code() const { return code_; }
  const std::string& how() const { return how_; }

 private:
  int code_;
  std::string how_;
};

}  // namespace realm
