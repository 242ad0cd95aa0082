/*
 * Gets the value for one question, either from a person typing or from a ready text of NAME=VALUE
 * lines, and hands it back only once the caller's check has passed it. AskedAnswers reads a
 * bounded line, puts in the default for an empty one and asks again after a refusal. FileAnswers
 * is filled once by read() and then looks names up, with no second try. In both, a default goes
 * through the same check as a given answer, and an empty value without a default never reaches the
 * check.
 */
#include "league/init_answers.hpp"

#include <algorithm>

namespace realm::league {

namespace {

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::optional<std::string> AskedAnswers::readLine() {
  std::string line;
  bool tooLong = false;
  // The rest of a line too long is read and dropped, never kept, up to a
  // bound: an input that never ends its line (a device) ends the answer.
  std::size_t dropped = 0;
  for (int c = in_.get(); c != '\n'; c = in_.get()) {
    if (c == std::char_traits<char>::eof()) {
      // Input that ends without a newline still gives its last line as an answer; only an end with
      // nothing read counts as no answer.
      if (line.empty() && !tooLong) return std::nullopt;
      break;
    }
    if (line.size() < kLongestLine) {
      line += static_cast<char>(c);
      continue;
    }
    tooLong = true;
    if (++dropped >= kLongestLine * 16) break;
  }
  // Stands for the dropped line: 1025 spaces, returned untrimmed, so that answer() sees a size
  // above 1024. Trimmed, they would look like an empty line and take the default.
  if (tooLong) return std::string(kLongestLine + 1, ' ');
  return trimmed(line);
}

std::optional<std::string> AskedAnswers::answer(const Question& question, const AnswerCheck& check) {
  for (int tries = 0; tries < kMostTries; ++tries) {
    // Hidden before it is asked, so that no key typed at once is shown.
    const bool hide = question.secret && hideTyping_;
    if (hide) hideTyping_(true);
    out_ << question.prompt;
    if (!question.byDefault.empty()) out_ << " [" << question.byDefault << "]";
    out_ << ": " << std::flush;
    std::optional<std::string> line = readLine();
    if (hide) {
      hideTyping_(false);
      // The Enter typed was not shown either.
      out_ << "\n";
    }
    if (!line) {
      out_ << "\n";
      err_ << "realmholds-league: init: the answers ended at \"" << question.prompt << "\"\n";
      return std::nullopt;
    }
    const std::string given = line->empty() ? question.byDefault : *line;
    Refusal why = line->size() > kLongestLine ? Refusal("longer than " + std::to_string(kLongestLine) + " characters")
                  : given.empty()             ? Refusal("an answer is needed")
                                              : check(given);
    if (!why) return given;
    out_ << "  " << *why << "\n";
  }
  err_ << "realmholds-league: init: " << kMostTries << " wrong answers to \"" << question.prompt << "\"\n";
  return std::nullopt;
}

std::unique_ptr<FileAnswers> FileAnswers::read(const std::string& text, const std::string& file,
                                               const std::vector<std::string>& names, std::ostream& err) {
  std::map<std::string, std::string> values;
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    // A last line without a newline ends at text.size(); start then lies past the end and the loop
    // stops.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = trimmed(std::string_view(text).substr(start, end - start));
    start = end + 1;
    // A skipped line still counts in number, so a message gives the line's true place in the file.
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "realmholds-league: " + file + ":" + std::to_string(number) + ": ";
    // Only the first "=" splits the line, so a value may hold more of them: password=a=b gives
    // a=b.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      err << where << "not a line NAME=VALUE\n";
      return nullptr;
    }
    const std::string name = trimmed(std::string_view(line).substr(0, equals));
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      err << where << name << ": no such answer\n";
      return nullptr;
    }
    if (!values.emplace(name, trimmed(std::string_view(line).substr(equals + 1))).second) {
      err << where << name << ": answered twice\n";
      return nullptr;
    }
  }
  return std::unique_ptr<FileAnswers>(new FileAnswers(file, std::move(values), err));
}

std::optional<std::string> FileAnswers::answer(const Question& question, const AnswerCheck& check) {
  const auto given = values_.find(question.name);
  // A name with nothing after its "=" counts as not answered and takes the default.
  const std::string value = given == values_.end() || given->second.empty() ? question.byDefault : given->second;
  if (value.empty()) {
    err_ << "realmholds-league: " << file_ << ": " << question.name << ": missing (" << question.prompt << ")\n";
    return std::nullopt;
  }
  if (Refusal why = check(value)) {
    err_ << "realmholds-league: " << file_ << ": " << question.name << ": " << *why << "\n";
    return std::nullopt;
  }
  return value;
}

}  // namespace realm::league
