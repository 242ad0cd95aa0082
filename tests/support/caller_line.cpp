/*
 * Makes a caller's line and drives the test's end of it. The CallerLine factories create the
 * descriptors, keep the program's in programEnds_ and give the other to a Connection; start()
 * passes the program's side to a Child, then closes the test's copies. Connection collects raw
 * bytes in readSome() and derives plain text from them, and its waits loop over answering prompts,
 * looking and reading once more.
 */
#include "support/caller_line.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace realm::testing {

// The scan can be taken up again at the returned index. "a", ESC, "[3" adds "a" and returns 1;
// called from there once "1mb" has followed, it skips the whole sequence and adds "b".
std::size_t appendPlainText(std::string_view bytes, std::string& plain) {
  auto isParameter = [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == '?'; };
  auto isFinal = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  std::size_t at = 0;
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (c == '\r') {
      ++at;
      continue;
    }
    if (c == '\x1b') {
      std::size_t end = at + 1;
      if (end < bytes.size() && bytes[end] == '[') {
        ++end;
        while (end < bytes.size() && isParameter(bytes[end])) ++end;
      }
      if (end == bytes.size()) return at;  // the rest may still come
      // Both indexes are in range after the return above. Another ending, such as ESC [ 1 ~, is
      // kept as text.
      if (bytes[at + 1] == '[' && isFinal(bytes[end])) {
        at = end + 1;
        continue;
      }
    }
    plain += c;  // a lone ESC stays, as the text after it does
    ++at;
  }
  return at;
}

std::string plainText(std::string_view output) {
  std::string plain;
  const std::size_t taken = appendPlainText(output, plain);
  plain.append(output.substr(taken));  // an unfinished sequence is no sequence
  return plain;
}

long long monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void Descriptor::reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

// One descriptor for both ways is owned by reading_ alone, so it is closed once. The socket test
// decides how type() writes, as send() fails on pipes and terminals.
Connection::Connection(int reading, int typing) : reading_(reading), typing_(reading == typing ? -1 : typing) {
  struct stat info {};
  typingIsSocket_ = fstat(typingDescriptor(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool Connection::waitFor(const std::string& text, int timeoutMs, std::size_t stopAfterBytes) {
  for (;;) {
    // Prompts are answered before the next read, else a program waiting for its key would show
    // nothing more and the read would time out.
    answerMore();
    const std::size_t at = plain_.find(text, seen_);
    if (at != std::string::npos) {
      // The next wait starts behind this match, so waiting twice for the same text needs it shown
      // twice.
      seen_ = at + text.size();
      return true;
    }
    if (bytes_.size() >= stopAfterBytes || !readSome(timeoutMs)) return false;
  }
}

bool Connection::waitUntil(const std::function<bool(const std::string& bytes)>& done, int timeoutMs) {
  for (;;) {
    answerMore();
    if (done(bytes_)) return true;
    if (!readSome(timeoutMs)) return false;
  }
}

bool Connection::readSome(int timeoutMs) {
  if (ended_ || reading_.get() < 0) return false;
  pollfd ready{reading_.get(), POLLIN, 0};
  // A timeout leaves ended_ false, so a later call may read on. A hang-up also wakes poll().
  if (poll(&ready, 1, timeoutMs) != 1) return false;
  char buffer[4096];
  const ssize_t n = read(reading_.get(), buffer, sizeof buffer);
  if (n <= 0) {
    ended_ = true;  // end of file, or EIO once a terminal's other side has gone
    return false;
  }
  bytes_.append(buffer, static_cast<std::size_t>(n));
  // Only the new bytes are converted; an escape sequence cut by the read
  // stays as it is until its end arrives.
  plain_.resize(plainLength_);
  // Conversion resumes at the first unsettled byte. After "Hi", ESC, "[3" plainBytes_ and
  // plainLength_ are 2; when "1m!" arrives the raw tail is dropped, plain_ becomes "Hi!",
  // plainBytes_ 8 and plainLength_ 3.
  plainBytes_ += appendPlainText(std::string_view(bytes_).substr(plainBytes_), plain_);
  plainLength_ = plain_.size();
  plain_.append(bytes_, plainBytes_);
  return true;
}

bool Connection::readToEnd(int timeoutMs) {
  const long long deadline = monotonicMs() + timeoutMs;
  // Each read gets only the time left, so steady output cannot stretch the wait past the deadline.
  for (long long left; !ended_ && (left = deadline - monotonicMs()) > 0;) {
    answerMore();
    if (!readSome(static_cast<int>(left)) && !ended_) return false;
  }
  return ended_;
}

bool Connection::type(const std::string& keys) {
  const int fd = typingDescriptor();
  if (fd < 0 || typingStopped_) return false;
  for (std::size_t sent = 0; sent < keys.size();) {
    // A far end that has gone is a false return, never SIGPIPE: MSG_NOSIGNAL
    // on a socket, and the signal ignored by the tests' main for the rest.
    const ssize_t n = typingIsSocket_ ? send(fd, keys.data() + sent, keys.size() - sent, MSG_NOSIGNAL)
                                      : write(fd, keys.data() + sent, keys.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

void Connection::stopTyping() {
  if (typing_.get() >= 0) {
    typing_.reset();
  } else if (reading_.get() >= 0) {
    shutdown(reading_.get(), SHUT_WR);
  }
  // With typing_ closed, typingDescriptor() would give the reading end; this flag keeps type() off
  // it.
  typingStopped_ = true;
}

void Connection::hangUp() {
  typing_.reset();
  reading_.reset();
  typingStopped_ = true;
}

// moreSeen_ is apart from seen_, so a prompt answered here can still be found by waitFor(). It
// stays put while no key is set.
void Connection::answerMore() {
  if (moreKey_.empty()) return;
  for (std::size_t at; (at = plain_.find("<More>", moreSeen_)) != std::string::npos;) {
    moreSeen_ = at + 6;
    ++moreAnswered_;
    type(moreKey_);
  }
}

CallerLine CallerLine::pipes() {
  CallerLine line;
  int toProgram[2], fromProgram[2];
  if (pipe2(toProgram, O_CLOEXEC) != 0) return line;
  if (pipe2(fromProgram, O_CLOEXEC) != 0) {
    close(toProgram[0]);
    close(toProgram[1]);
    return line;
  }
  // The order matches numbers_: the program's 0 reads the first pipe and its 1 writes the second.
  line.programEnds_.emplace_back(toProgram[0]);
  line.programEnds_.emplace_back(fromProgram[1]);
  line.numbers_ = {0, 1};
  line.caller = Connection(fromProgram[0], toProgram[1]);
  return line;
}

CallerLine CallerLine::socketPair(int number) {
  CallerLine line;
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return line;
  line.programEnds_.emplace_back(pair[1]);
  line.numbers_ = number == 0 ? std::vector<int>{0, 1} : std::vector<int>{number};
  line.caller = Connection(pair[0], pair[0]);
  return line;
}

CallerLine CallerLine::tcp(int number) {
  CallerLine line;
  Listener bbs;
  const int client = connectTo(bbs.port());
  if (client < 0) return line;
  line.caller = Connection(client, client);
  const int accepted = bbs.accept();
  if (accepted < 0) return line;
  line.programEnds_.emplace_back(accepted);
  line.numbers_ = number == 0               ? std::vector<int>{0, 1}
                  : number == kItsOwnNumber ? std::vector<int>{accepted}
                                            : std::vector<int>{number};
  return line;
}

CallerLine CallerLine::pty(PtyUse use) {
  CallerLine line;
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return line;
  line.caller = Connection(master, master);
  if (grantpt(master) != 0 || unlockpt(master) != 0) return line;
  line.device_ = ptsname(master);
  line.use_ = use;
  if (use == PtyUse::standardIoOnly) {
    // Handed over as a descriptor, so the program starts no session for it.
    line.programEnds_.emplace_back(open(line.device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    line.numbers_ = {0, 1};
    return line;
  }
  // Only the device's name is kept, because the child must open it itself to get it as controlling
  // terminal.
  line.terminal_ = true;
  if (use == PtyUse::standardIo) line.numbers_ = {0, 1};
  if (use == PtyUse::wholeTerminal) line.numbers_ = {0, 1, 2};
  return line;
}

void CallerLine::handTo(ChildSetup& setup) const {
  if (terminal_) {
    if (use_ != PtyUse::device) {
      setup.controllingTerminal = device_;
      setup.terminalAs = numbers_;
    }
    return;
  }
  // With no end to give, size() - 1 below would wrap. Two pipes pair 0 and 1 with their own ends;
  // a lone socket end serves as both.
  if (programEnds_.empty()) return;
  // Pipes have an end for each number, reading first; one end serves all.
  for (std::size_t i = 0; i < numbers_.size(); ++i)
    setup.descriptors.emplace_back(numbers_[i], programEnds_[std::min(i, programEnds_.size() - 1)].get());
}

Child CallerLine::start(ChildSetup setup) {
  handTo(setup);
  Child child(setup);
  // Closed only after the spawn has copied them. A copy left open here would keep the test from
  // reading end of file.
  handedOver();
  return child;
}

Listener::Listener() {
  fd_.reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Port 0 in the zeroed address lets the kernel pick a free one, which getsockname() reads back.
  if (bind(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_.get(), 64) != 0 ||
      getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    fd_.reset();
    return;
  }
  port_ = ntohs(address.sin_port);
}

int Listener::accept(int timeoutMs) {
  pollfd ready{fd_.get(), POLLIN, 0};
  if (fd_.get() < 0 || poll(&ready, 1, timeoutMs) != 1) return -1;
  return accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC);
}

int connectTo(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

ChildEnd endOfVisit(Child& door, Connection& caller, int timeoutMs) {
  const long long deadline = monotonicMs() + timeoutMs;
  if (caller.descriptor() >= 0) caller.readToEnd(timeoutMs);
  // Time spent reading is taken off: of 5000 ms with 4200 used, 800 remain. Reading goes first
  // because a program blocked on a full line could not end.
  return door.endWithin(static_cast<int>(std::max(0LL, deadline - monotonicMs())));
}

}  // namespace realm::testing
