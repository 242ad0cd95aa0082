#pragma once
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "league/init_checks.hpp"

// Where init's answers come from: a sysop at the terminal, a question a
// line, or a script's answers file of NAME=VALUE lines. Either way each
// answer passes its check before it is taken.

namespace realm::league {

struct Question {
  std::string name;       // its name in an answers file
  std::string prompt;     // what the sysop is asked
  std::string byDefault;  // taken for an empty answer; empty: none
  bool secret = false;    // the answer is never shown back
};

using AnswerCheck = std::function<Refusal(const std::string&)>;

class Answers {
 public:
  virtual ~Answers() = default;
  // The answer to `question` that passes `check`; nothing when none comes
  // (what went wrong already said).
  virtual std::optional<std::string> answer(const Question& question, const AnswerCheck& check) = 0;
};

// A sysop's answers: each question on `out` with its default in brackets,
// a line of `in` for each answer, a wrong one asked again with its reason.
class AskedAnswers final : public Answers {
 public:
  // `hideTyping(true)` before a secret's answer is read, `(false)` after:
  // a terminal's echo off while the password is typed.
  using HideTyping = std::function<void(bool)>;
  AskedAnswers(std::istream& in, std::ostream& out, std::ostream& err, HideTyping hideTyping = {})
      : in_(in), out_(out), err_(err), hideTyping_(std::move(hideTyping)) {}
  std::optional<std::string> answer(const Question& question, const AnswerCheck& check) override;

  // The longest answer line, and how many wrong answers to one question
  // end the run.
  static constexpr std::size_t kLongestLine = 1024;
  static constexpr int kMostTries = 10;

 private:
  std::optional<std::string> readLine();
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  HideTyping hideTyping_;
};

// A script's answers, NAME=VALUE a line ("#" starts a line of comment); a
// question it does not answer takes its default, and a wrong answer ends
// the run with its reason.
class FileAnswers final : public Answers {
 public:
  // The answers of `text` read from `file`, or nothing, said on `err`,
  // when a line is none or names no question of `names`.
  static std::unique_ptr<FileAnswers> read(const std::string& text, const std::string& file,
                                           const std::vector<std::string>& names, std::ostream& err);
  std::optional<std::string> answer(const Question& question, const AnswerCheck& check) override;

 private:
  FileAnswers(std::string file, std::map<std::string, std::string> values, std::ostream& err)
      : file_(std::move(file)), values_(std::move(values)), err_(err) {}
  std::string file_;
  std::map<std::string, std::string> values_;
  std::ostream& err_;
};

}  // namespace realm::league
