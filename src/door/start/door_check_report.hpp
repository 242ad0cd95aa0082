#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The lines of "realmholds --check" on a sysop's terminal of 80 columns:
// a label, its text beside it, and every line of the report at most 79
// columns, broken between words with the rest under the text.

namespace realm {

inline constexpr std::size_t kCheckReportWidth = 79;

// `text` as lines of at most `width` columns after `head` (on the first
// line) or `indent` blanks (on the others), broken at blanks; a word longer
// than a line is cut where the line ends. A column is a UTF-8 character.
std::vector<std::string> wrappedLines(std::string_view head, std::string_view text, std::size_t indent,
                                      std::size_t width = kCheckReportWidth);

class CheckReport {
 public:
  explicit CheckReport(std::ostream& out) : out_(out) {}
  // "Label:" in a column of its own, the text beside it.
  void line(std::string_view label, std::string_view text);
  // A line of its own (a run-time report, the sysop's advice).
  void plain(std::string_view text);

 private:
  void write(const std::vector<std::string>& lines);
  std::ostream& out_;
};

}  // namespace realm
