/*
 * Sends sysop text to the screen model first and then to the mirror, if one is plugged in. Typed
 * lines come back through the reader, and once it fails the keyboard stays closed.
 */
#include "door/common/local_console.hpp"

#include <unistd.h>

namespace realm {

void LocalConsole::write(std::string_view text) {
  screen_.writeText(text);
  mirror(text);
}

void LocalConsole::writeEnd(std::string_view text) {
  writeLine(text);
  if (watched()) return;
  std::string report;
  for (char c : text)
    if (c != '\a') report += c;
  report += '\n';
  std::string_view rest = report;
  while (!rest.empty()) {
    // A write may take only part of the text, so the rest is retried; an error ends the loop
    // quietly.
    ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (written <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

void LocalConsole::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

void LocalConsole::clear() {
  screen_.clearWindow();
  mirror("\f");
}

void LocalConsole::setForeground(int colour) {
  // Remembered even when the screen shows no colour, so foreground() still reports it.
  foreground_ = colour;
  if (colourDisplay_) screen_.setForeground(colour);
}

void LocalConsole::setBackground(int colour) {
  background_ = colour;
  if (colourDisplay_) screen_.setBackground(colour);
}

std::string LocalConsole::readLine() {
  // A console without a reader counts as closed from the first read.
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
