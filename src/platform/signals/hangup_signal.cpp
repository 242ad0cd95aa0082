#include "platform/signals/hangup_signal.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace realm {

namespace {

// Everything here is read by the signal handlers, so it is lock-free
// atomics or set before the handlers can see it.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

volatile std::sig_atomic_t hangupFlag = 0;
int hangupPipe[2] = {-1, -1};

std::atomic<bool> deadlineArmed{false};
std::atomic<bool> deadlineStarted{false};
std::atomic<bool> deadlinePassed{false};
std::atomic<int> writeDepth{0};
std::atomic<const char*> deadlineRemoval{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

// A terminal's mode to give back: `mode` is written while `fd` is -1 and
// published by storing `fd`, so the handler never reads half a mode.
struct RememberedMode {
  std::atomic<int> fd{-1};
  termios mode{};
};
constexpr int kRememberedTerminals = 4;
RememberedMode rememberedModes[kRememberedTerminals];

[[noreturn]] void endAtDeadline() {
  for (RememberedMode& entry : rememberedModes) {
    const int fd = entry.fd.load();
    if (fd >= 0) tcsetattr(fd, TCSANOW, &entry.mode);
  }
  if (const char* name = deadlineRemoval.load()) unlink(name);
  _exit(0);
}

// The second runs from the first hang-up signal; later ones do not push it
// back.
void startDeadline() {
  if (!deadlineStarted.exchange(true)) alarm(1);
}

extern "C" void onDeadline(int) {
  deadlinePassed.store(true);
  if (writeDepth.load() == 0) endAtDeadline();
  // Otherwise the outermost FileWriteSection ends the program.
}

extern "C" void onHangupSignal(int) {
  hangupFlag = 1;
  const int saved = errno;
  if (hangupPipe[1] >= 0) {
    [[maybe_unused]] ssize_t n = ::write(hangupPipe[1], "h", 1);
  }
  if (deadlineArmed.load()) startDeadline();
  errno = saved;
}

}  // namespace

void installHangupSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  if (hangupPipe[0] < 0 && pipe2(hangupPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    hangupPipe[0] = hangupPipe[1] = -1;
  }
  struct sigaction action {};
  action.sa_handler = onHangupSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked write returns at once
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool hangupSignalled() { return hangupFlag != 0; }

int hangupDescriptor() { return hangupPipe[0]; }

// The key wait looks at the hang-up flag, but a door busy computing does not
// wait: the deadline ends it a second after the signal, so the node is freed,
// never in the middle of writing a file.
void armHangupDeadline() {
  struct sigaction action {};
  action.sa_handler = onDeadline;
  sigemptyset(&action.sa_mask);
  // A write the deadline lets finish goes on where it was interrupted.
  action.sa_flags = SA_RESTART;
  sigaction(SIGALRM, &action, nullptr);
  deadlineArmed.store(true);
  // A hang-up that came before the deadline was armed counts from now.
  if (hangupFlag != 0) startDeadline();
}

FileWriteSection::FileWriteSection() noexcept { writeDepth.fetch_add(1); }

FileWriteSection::~FileWriteSection() {
  if (writeDepth.fetch_sub(1) == 1 && deadlinePassed.load()) endAtDeadline();
}

void removeAtDeadline(const char* name) { deadlineRemoval.store(name); }

void rememberTerminalMode(int fd, const termios& original) {
  if (fd < 0) return;
  RememberedMode* slot = nullptr;
  for (RememberedMode& entry : rememberedModes) {
    if (entry.fd.load() == fd) {
      slot = &entry;
      break;
    }
    if (!slot && entry.fd.load() < 0) slot = &entry;
  }
  if (!slot) return;
  slot->fd.store(-1);
  slot->mode = original;
  slot->fd.store(fd);
}

void forgetTerminalMode(int fd) {
  if (fd < 0) return;
  for (RememberedMode& entry : rememberedModes)
    if (entry.fd.load() == fd) entry.fd.store(-1);
}

}  // namespace realm
