#include "platform/line/line_writer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/signals/hangup_signal.hpp"

namespace realm {

namespace {

using std::chrono::milliseconds;

// How often a draining serial device is looked at: there is no event for
// "all sent", and a short step keeps close() from lingering past the end.
constexpr int kDrainStepMs = 20;

// The slave side of a Unix 98 pseudo-terminal (majors 136 to 143).
bool isPseudoTerminal(const struct stat& status) {
  const unsigned int device = major(status.st_rdev);
  return device >= 136 && device <= 143;
}

}  // namespace

// How long the caller has taken nothing, and whether that is too long.
class LineWriter::Stall {
 public:
  Stall(const Line::StallCheck& check, long long unwatchedMs, std::optional<Clock::time_point> until)
      : check_(check), unwatchedMs_(unwatchedMs), until_(until), lastTaken_(Clock::now()) {}

  void taken() { lastTaken_ = Clock::now(); }

  // A slice cut short so that no wait runs past the deadline.
  int slice(int sliceMs) const {
    if (!until_) return sliceMs;
    const long long left = std::chrono::ceil<milliseconds>(*until_ - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, sliceMs));
  }

  bool givesUp() const {
    const Clock::time_point now = Clock::now();
    if (until_ && now >= *until_) return true;
    const long long stalledMs = std::chrono::duration_cast<milliseconds>(now - lastTaken_).count();
    return check_ ? check_(stalledMs) : stalledMs >= unwatchedMs_;
  }

 private:
  const Line::StallCheck& check_;
  long long unwatchedMs_;
  std::optional<Clock::time_point> until_;
  Clock::time_point lastTaken_;
};

void LineWriter::use(int descriptor) {
  descriptor_ = descriptor;
  struct stat status {};
  const bool known = fstat(descriptor, &status) == 0;
  socket_ = known && S_ISSOCK(status.st_mode);
  lastWriteWaited_ = false;
  // A socket's queue (unsent and unacknowledged bytes) and a serial
  // device's unsent bytes are the same request; a pipe counts what its
  // reader has not read. A pseudo-terminal answers 0 whatever waits.
  if (socket_ || (known && S_ISCHR(status.st_mode) && isatty(descriptor) && !isPseudoTerminal(status)))
    count_ = Count::sendQueue;
  else if (known && S_ISFIFO(status.st_mode))
    count_ = Count::pipeContents;
  else
    count_ = Count::none;
}

bool LineWriter::outputPending() const {
  int bytes = 0;
  if (count_ == Count::sendQueue && ioctl(descriptor_, TIOCOUTQ, &bytes) == 0) return bytes > 0;
  if (count_ == Count::pipeContents && ioctl(descriptor_, FIONREAD, &bytes) == 0) return bytes > 0;
  return lastWriteWaited_;
}

// No write blocks, and the wait for room always ends: a caller who stops
// reading fills the connection's window, and a blocking write would wait for
// as long as the connection stayed open.
long LineWriter::writeSome(std::string_view bytes) {
  if (socket_) return ::send(descriptor_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  // A terminal, pipe or serial device: its file description is shared with
  // the BBS (standard input and output, an inherited descriptor), so it is
  // non-blocking only for the length of this write and then as it was. Left
  // non-blocking for the visit, a BBS process reading or writing it
  // meanwhile, or after the door was killed, would get EAGAIN.
  const int flags = fcntl(descriptor_, F_GETFL);
  const bool changed = flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(descriptor_, F_SETFL, flags | O_NONBLOCK) == 0;
  const ssize_t n = ::write(descriptor_, bytes.data(), bytes.size());
  const int error = errno;
  if (changed) fcntl(descriptor_, F_SETFL, flags);
  errno = error;
  return n;
}

bool LineWriter::waitSlice(short events, int sliceMs, const Stall& stall) {
  pollfd watched[2] = {{descriptor_, events, 0}, {hangupDescriptor(), POLLIN, 0}};
  poll(watched, watched[1].fd >= 0 ? 2 : 1, stall.slice(sliceMs));
  if (hangupSignalled()) return false;
  if ((watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
  return !stall.givesUp();
}

bool LineWriter::writeAll(std::string_view bytes, std::optional<Clock::time_point> until) {
  Stall stall(check_, waits_.unwatchedMs, until);
  lastWriteWaited_ = false;
  while (!bytes.empty()) {
    const long n = writeSome(bytes);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      stall.taken();
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      lastWriteWaited_ = true;
      if (!waitSlice(POLLOUT, waits_.sliceMs, stall)) return false;
    } else if (n < 0 && errno == EINTR) {
      if (hangupSignalled()) return false;
    } else {
      return false;  // EPIPE, ECONNRESET, EIO: the caller has gone
    }
  }
  return true;
}

// The device's queue is watched in short steps under the same stall rule as
// a write; tcdrain() would wait for ever while flow control holds the line
// off.
bool LineWriter::drainDevice(std::optional<Clock::time_point> until) {
  Stall stall(check_, waits_.unwatchedMs, until);
  int before = -1;
  for (;;) {
    int unsent = 0;
    if (ioctl(descriptor_, TIOCOUTQ, &unsent) != 0 || unsent <= 0) return true;
    if (before >= 0 && unsent < before) stall.taken();
    before = unsent;
    if (!waitSlice(0, std::min(waits_.sliceMs, kDrainStepMs), stall)) {
      dropUnsent();
      return false;
    }
  }
}

void LineWriter::dropUnsent() { tcflush(descriptor_, TCOFLUSH); }

}  // namespace realm
