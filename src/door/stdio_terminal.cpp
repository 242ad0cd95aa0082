/*
 * Plays a visit over standard input and output, collecting output in pending_ and writing it out
 * when a key is awaited or the object is destroyed. Long output stops for a key after every 23
 * counted lines, so sending a line or showing a file can block, or throw ProgramExit when input
 * ends.
 */
#include "door/stdio_terminal.hpp"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "platform/runtime_error.hpp"

namespace realm {

namespace {
termios savedMode;
}

StdioTerminal::StdioTerminal(std::string first, std::string last)
    : first_(std::move(first)), last_(std::move(last)) {
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &savedMode) == 0) {
    termios raw = savedMode;
    // Bytes arrive without waiting for Enter and are not echoed. ISIG is left alone, so the
    // interrupt key still raises its signal.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // Enter stays a carriage return, and Ctrl-S and Ctrl-Q come through as keys.
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }
}

StdioTerminal::~StdioTerminal() {
  flush();
  // Without a successful switch, as on a pipe, savedMode is not put back.
  if (raw_) tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
}

void StdioTerminal::flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    ssize_t n = ::write(STDOUT_FILENO, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Any other failure gives up, and the unsent rest is dropped below.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
}

void StdioTerminal::sendText(std::string_view text) { pending_ += text; }

void StdioTerminal::sendLine(std::string_view text) {
  pending_ += text;
  pending_ += "\r\n";
  if (++lines_ >= 23) {
    lines_ = 0;
    pending_ += "<More>";
    // getKey flushes first, so the prompt shows before the wait.
    getKey();
    pending_ += "\b\b\b\b\b\b      \b\b\b\b\b\b";
  }
}

void StdioTerminal::setForeground(int colour) {
  // Swaps red and blue into ANSI order: colour 12 is bright, 12 & 7 is 4, kAnsi[4] is 1, giving
  // "1;31".
  static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  pending_ += "\x1b[" + std::string(colour >= 8 ? "1;" : "0;") +
              std::to_string(30 + kAnsi[colour & 7]) + "m";
}

void StdioTerminal::clearScreens() {
  pending_ += "\x1b[2J\x1b[H";
  lines_ = 0;
}

char StdioTerminal::getKey() {
  flush();
  unsigned char c = 0;
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n == 1) break;
    if (n < 0 && errno == EINTR) continue;
    throw ProgramExit(0);  // the caller went away
  }
  if (c == '\n') c = '\r';
  if (c == 127) c = 8;
  return static_cast<char>(c);
}

void StdioTerminal::showFile(std::string_view baseName) {
  std::ifstream file{std::string(baseName)};
  if (!file) {
    sendLine("Sorry, " + std::string(baseName) + " is not available.");
    return;
  }
  std::string line;
  while (std::getline(file, line)) {
    // sendLine adds its own line end, so a CR from the file would be doubled.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    sendLine(line);
  }
}

}  // namespace realm
