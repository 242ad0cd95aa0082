#include "door/spy/spy_port.hpp"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "door/spy/spy_notice.hpp"
#include "door/spy/spy_peer_account.hpp"

namespace realm {

namespace {

// Connections taken in one go; any more wait for the next look.
constexpr int kAcceptsAtOnce = 8;
// Reads for the rest of one escape sequence: the first may wait, the
// others take only what has come.
constexpr int kSequenceReads = 4;
// Reads of what a spy that has gone sent before it went.
constexpr int kRetireReads = 64;

constexpr int kSendFlags = MSG_DONTWAIT | MSG_NOSIGNAL;
// What the kernel may hold for a spy besides the door's own pending output,
// so that a spy that stops reading is found out after the same amount of
// output on any machine.
constexpr int kSpySendBuffer = 64 * 1024;

bool sameAccount(int connection) {
  const std::optional<uid_t> peer = connectedAccount(connection);
  return peer && spyAccountMayWatch(geteuid(), *peer);
}

// Best effort: a refused spy is never waited for.
void refuse(int connection, const char* why) {
  const std::string line = kSpyRefused + std::string(why) + "\r\n";
  [[maybe_unused]] ssize_t n = send(connection, line.data(), line.size(), kSendFlags);
  ::close(connection);
}

}  // namespace

bool SpyPort::open(std::string& why) {
  if (offered()) return true;
  listener_ = listenOnSpySocket(why);
  if (!offered()) return false;
  events_ = epoll_create1(EPOLL_CLOEXEC);
  epoll_event listening{};
  listening.events = EPOLLIN;
  listening.data.fd = listener_.fd;
  if (events_ < 0 || epoll_ctl(events_, EPOLL_CTL_ADD, listener_.fd, &listening) != 0) {
    why = std::string(kSpySocketName) + ": cannot wait on the socket: " + std::strerror(errno);
    close();
    return false;
  }
  watchingListener_ = true;
  return true;
}

void SpyPort::close() {
  drop();
  watchingListener_ = false;
  removeSpySocket(listener_);
  if (events_ >= 0) ::close(events_);
  events_ = -1;
}

void SpyPort::drop() {
  if (spy_ < 0) return;
  disconnect();
  decoder_ = PcKeyDecoder{};
}

void SpyPort::retire() {
  // What a spy that has gone can have left is bounded by its socket's
  // buffer; the bound on the reads only keeps the loop finite.
  char buffer[4096];
  for (int reads = 0; reads < kRetireReads; ++reads) {
    const ssize_t n = recv(spy_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) break;
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  decoder_.endOfBurst();
  disconnect();
}

void SpyPort::disconnect() {
  // Taken out by hand: a forked child holding a copy of the descriptor
  // would otherwise keep it in the set after the close.
  epoll_ctl(events_, EPOLL_CTL_DEL, spy_, nullptr);
  ::close(spy_);
  spy_ = -1;
  watchingOutput_ = false;
  pending_.clear();
  pending_.shrink_to_fit();
  notice_.clear();
  watchListener(true);
}

bool SpyPort::spyHasLeft() const {
  pollfd gone{spy_, POLLRDHUP, 0};
  return poll(&gone, 1, 0) == 1 && (gone.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void SpyPort::watchListener(bool wanted) {
  if (!offered() || wanted == watchingListener_) return;
  epoll_event listening{};
  listening.events = EPOLLIN;
  listening.data.fd = listener_.fd;
  if (epoll_ctl(events_, wanted ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, listener_.fd, &listening) == 0)
    watchingListener_ = wanted;
}

void SpyPort::attach(int connection) {
  epoll_event watched{};
  watched.events = EPOLLIN;
  watched.data.fd = connection;
  if (epoll_ctl(events_, EPOLL_CTL_ADD, connection, &watched) != 0) {
    ::close(connection);
    return;
  }
  setsockopt(connection, SOL_SOCKET, SO_SNDBUF, &kSpySendBuffer, sizeof kSpySendBuffer);
  spy_ = connection;
  pending_.assign(1, kSpyAttached);
  mirror_.invalidate();
  show();
}

void SpyPort::acceptWaiting() {
  for (int taken = 0; taken < kAcceptsAtOnce; ++taken) {
    const int connection = accept4(listener_.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // Out of descriptors or memory: the waiting spy stays in the queue,
      // and the listener, readable until then, would wake the door's wait
      // at once for ever. It is not watched again until a spy is dropped.
      if (errno != EAGAIN && errno != EWOULDBLOCK) watchListener(false);
      return;
    }
    // A spy that has detached but whose last keys the door has not taken
    // yet gives way to the new one; its keys still count.
    if (attached() && spyHasLeft()) retire();
    if (!sameAccount(connection)) {
      refuse(connection, kSpyOtherAccount);
    } else if (attached()) {
      refuse(connection, kSpyInUse);
    } else {
      attach(connection);
    }
  }
}

void SpyPort::readSpy() {
  if (!attached()) return;
  char buffer[4096];
  const ssize_t n = recv(spy_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
    drop();
  }
}

bool SpyPort::waitForSpy(int timeoutMs) const {
  pollfd ready{spy_, POLLIN, 0};
  return attached() && poll(&ready, 1, timeoutMs) == 1;
}

void SpyPort::watchOutput(bool wanted) {
  if (!attached() || wanted == watchingOutput_) return;
  epoll_event watched{};
  watched.events = EPOLLIN | (wanted ? EPOLLOUT : 0u);
  watched.data.fd = spy_;
  if (epoll_ctl(events_, EPOLL_CTL_MOD, spy_, &watched) == 0) watchingOutput_ = wanted;
}

void SpyPort::sendPending() {
  std::size_t sent = 0;
  while (attached() && sent < pending_.size()) {
    const ssize_t n = send(spy_, pending_.data() + sent, pending_.size() - sent, kSendFlags);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      drop();
      return;
    }
  }
  pending_.erase(0, sent);
  watchOutput(!pending_.empty());
}

void SpyPort::service() {
  if (!offered()) return;
  epoll_event ready[4];
  const int count = epoll_wait(events_, ready, 4, 0);
  bool listenerReady = false;
  bool spyReadable = false;
  bool spyWritable = false;
  for (int i = 0; i < count; ++i) {
    if (ready[i].data.fd == listener_.fd) {
      listenerReady = true;
    } else if (ready[i].data.fd == spy_) {
      spyReadable = (ready[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0;
      spyWritable = (ready[i].events & EPOLLOUT) != 0;
    }
  }
  // Keys waiting are taken before more is read, so a spy that typed and
  // then went has its keys read before the drop clears them.
  if (spyReadable && !decoder_.keyWaiting()) readSpy();
  if (spyWritable) sendPending();
  // After the spy's own events: a new connection may reuse its number.
  if (listenerReady) acceptWaiting();
}

bool SpyPort::keyPressed() {
  if (!decoder_.keyWaiting() && attached()) {
    service();
    for (int round = 0; round < kSequenceReads && decoder_.pending() && attached(); ++round) {
      if (!waitForSpy(round == 0 ? kKeySequenceWaitMs : 0)) break;
      readSpy();
    }
    if (decoder_.pending()) decoder_.endOfBurst();
  }
  return decoder_.keyWaiting();
}

int SpyPort::readKey() {
  if (!decoder_.keyWaiting()) return 0;
  const int code = decoder_.nextCode();
  if (!notice_.empty()) {
    notice_.clear();
    show();  // the plain screen again
  }
  return code;
}

void SpyPort::notice(std::string_view text) {
  if (!attached()) return;
  notice_ = text;
  show();
}

void SpyPort::show() {
  if (!attached()) return;
  const std::string update = notice_.empty() ? mirror_.update(screen_)
                                             : mirror_.update(screenWithNotice(screen_, notice_));
  if (pending_.size() + update.size() > kSpyPendingLimit) {
    drop();  // the door never waits for a spy
    return;
  }
  pending_ += update;
  sendPending();
}

}  // namespace realm
