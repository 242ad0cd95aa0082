#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// A yes-or-no question put to the sysop before a command that cannot be
// undone, and the line typed in answer.

namespace realm::admin {

class SysopQuestion {
 public:
  virtual ~SysopQuestion() = default;
  // True when someone at a terminal can answer (standard input is one).
  virtual bool answerable() const = 0;
  // Shows the question and gives the line typed (without its line end), or
  // nothing when no line came: the end of input, or no answer in time.
  virtual std::optional<std::string> ask(std::string_view question) = 0;
};

// A question on the terminal of standard input: shown on `shownOn`, the
// answer read from descriptor `input`, at most `waitMs` milliseconds for it
// in all. Only the start of a long line is kept.
class TerminalQuestion final : public SysopQuestion {
 public:
  TerminalQuestion(int input, std::ostream& shownOn, int waitMs)
      : input_(input), shownOn_(shownOn), waitMs_(waitMs) {}
  bool answerable() const override;
  std::optional<std::string> ask(std::string_view question) override;

 private:
  int input_;
  std::ostream& shownOn_;
  int waitMs_;
};

// True for the answers that mean yes: "y" or "yes" in any letter case,
// blanks around it allowed.
bool saysYes(std::string_view answer);

}  // namespace realm::admin
