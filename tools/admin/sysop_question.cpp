#include "admin/sysop_question.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cctype>

namespace realm::admin {

namespace {

// More than any answer to a yes-or-no question; the rest of a longer line
// is read and dropped.
constexpr std::size_t kLongestAnswer = 80;

long long steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool TerminalQuestion::answerable() const { return ::isatty(input_) == 1; }

std::optional<std::string> TerminalQuestion::ask(std::string_view question) {
  shownOn_ << question << std::flush;
  const long long deadline = steadyMs() + waitMs_;
  std::string line;
  for (;;) {
    // What was typed before the wait ran out is read all the same.
    const long long left = std::max(0LL, deadline - steadyMs());
    pollfd ready{input_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    char c = 0;
    const ssize_t n = ::read(input_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (c == '\n') return line;
    if (line.size() < kLongestAnswer) line += c;
  }
  // No line: the question's line is ended for the message that follows.
  shownOn_ << "\n";
  return std::nullopt;
}

bool saysYes(std::string_view answer) {
  while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.front()))) answer.remove_prefix(1);
  while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.back()))) answer.remove_suffix(1);
  if (answer.size() != 1 && answer.size() != 3) return false;
  std::string lower;
  for (char c : answer) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "y" || lower == "yes";
}

}  // namespace realm::admin
