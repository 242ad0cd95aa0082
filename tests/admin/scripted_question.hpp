#pragma once
#include <optional>
#include <string>
#include <vector>

#include "admin/sysop_question.hpp"

// The sysop's answers as a test gives them: the questions asked are kept.

namespace realm::admin {

class ScriptedQuestion final : public SysopQuestion {
 public:
  explicit ScriptedQuestion(bool atATerminal = false, std::optional<std::string> answer = std::nullopt)
      : atATerminal_(atATerminal), answer_(std::move(answer)) {}
  bool answerable() const override { return atATerminal_; }
  std::optional<std::string> ask(std::string_view question) override {
    asked.emplace_back(question);
    return answer_;
  }
  std::vector<std::string> asked;

 private:
  bool atATerminal_;
  std::optional<std::string> answer_;
};

}  // namespace realm::admin
