/*
 * Runs the sysop's terminal between takeOver() and giveBack(): show() writes the bytes the mirror
 * computes, and keyPressed() reads input into the decoder's queue. readKey() only drains that
 * queue, so keyPressed() has to run first.
 */
#include "platform/pc/sysop_terminal.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signals/hangup_signal.hpp"

namespace realm {

bool isSysopTerminal(int input, int output) { return isatty(input) == 1 && isatty(output) == 1; }

void SysopTerminal::takeOver() {
  if (takenOver_) return;
  if (isatty(input_) && tcgetattr(input_, &savedMode_) == 0) {
    termios raw = savedMode_;
    // Without ISIG, Ctrl-C arrives as a byte and raises no signal; without ICRNL below, Enter
    // stays a carriage return.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IXON | ISTRIP));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    modeSaved_ = tcsetattr(input_, TCSANOW, &raw) == 0;
    if (modeSaved_) rememberTerminalMode(input_, savedMode_);
  }
  mirror_.invalidate();
  takenOver_ = true;
}

void SysopTerminal::giveBack() {
  if (!takenOver_) return;
  write(ScreenMirror::kGiveBack);
  // Restored before it is forgotten, so a hang-up deadline falling between the two still gives the
  // mode back.
  if (modeSaved_) tcsetattr(input_, TCSANOW, &savedMode_);
  if (modeSaved_) forgetTerminalMode(input_);
  modeSaved_ = false;
  takenOver_ = false;
}

void SysopTerminal::show(const LocalScreen& screen) {
  if (takenOver_) write(mirror_.update(screen));
}

void SysopTerminal::write(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(output_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the sysop's terminal is gone; the visit goes on
    }
  }
}

void SysopTerminal::readAvailable(int timeoutMs) {
  if (closed_) return;
  pollfd ready{input_, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) != 1) return;
  char buffer[256];
  ssize_t n = ::read(input_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    closed_ = true;
  }
}

bool SysopTerminal::keyPressed() {
  if (!decoder_.keyWaiting()) {
    readAvailable(0);
    while (decoder_.pending() && !closed_) {
      const std::size_t before = decoder_.codes().size();
      readAvailable(kKeySequenceWaitMs);
      if (!decoder_.pending()) break;
      // When the wait added no code, a second poll without delay checks for bytes just arrived;
      // the burst ends only if none are ready.
      if (decoder_.codes().size() == before) {
        pollfd ready{input_, POLLIN, 0};
        if (poll(&ready, 1, 0) != 1) decoder_.endOfBurst();
      }
    }
    if (closed_) decoder_.endOfBurst();
  }
  return decoder_.keyWaiting();
}

// The 0 for an empty queue looks like the first code of an extended key, so keyPressed() must tell
// them apart.
int SysopTerminal::readKey() { return decoder_.keyWaiting() ? decoder_.nextCode() : 0; }

}  // namespace realm
