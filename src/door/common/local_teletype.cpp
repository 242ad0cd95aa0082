/*
 * Sends the door's local text to the in-memory screen and to a mirror if one is plugged in, and
 * takes typed lines from a plugged-in reader. Output passes through write, so both get the same
 * text, while readLine echoes to the screen alone. Once closed_ is set, it stays set.
 */
#include "door/common/local_teletype.hpp"

#include <unistd.h>

namespace realm {

void LocalTeletype::write(std::string_view text) {
  screen_.writeText(text);
  mirror(text);
}

void LocalTeletype::writeEnd(std::string_view text) {
  writeLine(text);
  if (watched()) return;
  std::string report;
  for (char c : text)
    if (c != '\a') report += c;
  report += '\n';
  std::string_view rest = report;
  // A single write may take only part of the text, so the loop sends the rest until none is left
  // or a call fails.
  while (!rest.empty()) {
    ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (written <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

void LocalTeletype::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

void LocalTeletype::clear() {
  screen_.clearWindow();
  mirror("\f");
}

void LocalTeletype::setForeground(int colour) {
  foreground_ = colour;
  if (colourDisplay_) screen_.setForeground(colour);
}

void LocalTeletype::setBackground(int colour) {
  background_ = colour;
  if (colourDisplay_) screen_.setBackground(colour);
}

std::string LocalTeletype::readLine() {
  if (closed_ || !reader_) {
    closed_ = true;
    return {};
  }
  std::optional<std::string> line = reader_();
  if (!line) {
    closed_ = true;
    return {};
  }
  // The keyboard's own terminal has already echoed the line; only the
  // screen model takes it.
  screen_.writeText(*line);
  screen_.writeText("\r\n");
  return *line;
}

}  // namespace realm
