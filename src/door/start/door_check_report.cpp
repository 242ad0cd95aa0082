#include "door/start/door_check_report.hpp"

#include <algorithm>

namespace realm {

namespace {

constexpr std::size_t kLabelWidth = 16;  // "Drop file says: "
constexpr std::size_t kPlainIndent = 2;

bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

std::size_t columns(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += startsCharacter(c) ? 1 : 0;
  return n;
}

// The byte length of the first `count` characters of `text`.
std::size_t bytesOfColumns(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if (startsCharacter(text[at]) && seen++ == count) break;
  }
  return at;
}

}  // namespace

std::vector<std::string> wrappedLines(std::string_view head, std::string_view text, std::size_t indent,
                                      std::size_t width) {
  std::vector<std::string> lines;
  std::string start(head);
  for (;;) {
    // A head as wide as the line still leaves a column for the text.
    const std::size_t room = width > columns(start) ? width - columns(start) : 1;
    const std::size_t fits = bytesOfColumns(text, room);
    if (fits >= text.size()) {
      lines.push_back(start + std::string(text));
      return lines;
    }
    // Broken at the last run of blanks that fits (one just past the line
    // is as good), else the word is cut where the line ends.
    std::size_t cut = fits;
    std::size_t next = fits;
    if (const std::size_t blank = text.substr(0, fits + 1).rfind(' '); blank != std::string_view::npos) {
      const std::size_t end = text.substr(0, blank).find_last_not_of(' ');
      if (end != std::string_view::npos) {
        cut = end + 1;
        next = text.find_first_not_of(' ', blank);
      }
    }
    lines.push_back(start + std::string(text.substr(0, cut)));
    if (next == std::string_view::npos) return lines;
    text.remove_prefix(next);
    start.assign(indent, ' ');
  }
}

void CheckReport::line(std::string_view label, std::string_view text) {
  std::string head = std::string(label) + ":";
  head.resize(std::max(head.size() + 1, kLabelWidth), ' ');
  write(wrappedLines(head, text, kLabelWidth));
}

void CheckReport::plain(std::string_view text) { write(wrappedLines("", text, kPlainIndent)); }

void CheckReport::write(const std::vector<std::string>& lines) {
  // No blanks at a line's end (an empty text's label, a note's padding).
  for (const std::string& line : lines) out_ << line.substr(0, line.find_last_not_of(' ') + 1) << '\n';
}

}  // namespace realm
