/*
 * Sends output to both the screen model and the mirror, while lines typed through reader_ go to
 * the screen model alone.
 */
#include "door/local_console.hpp"

namespace realm {

void LocalConsole::write(std::string_view text) {
  screen_.writeText(text);
  mirror(text);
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
  // Recorded even without a colour display, when the screen is not told.
  foreground_ = colour;
  if (colourDisplay_) screen_.setForeground(colour);
}

void LocalConsole::setBackground(int colour) {
  background_ = colour;
  if (colourDisplay_) screen_.setBackground(colour);
}

std::string LocalConsole::readLine() {
  // Once closed_ is set, reader_ is not asked again; closed_ also tells the end of input from a
  // blank line.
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
