#include "door/spy/spy_relay.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "door/spy/spy_client.hpp"
#include "door/spy/spy_screen_filter.hpp"
#include "platform/signals/hangup_signal.hpp"

namespace realm {

namespace {

// Typed keys the door has not taken yet; beyond this they are forgotten.
constexpr std::size_t kTypedAheadLimit = 64 * 1024;
// How long the keys typed before Ctrl-] may take to reach the door.
constexpr int kLastKeysWaitMs = 1000;

class Relay {
 public:
  Relay(int door, int input, int output) : door_(door), input_(input), output_(output) {}
  RelayEnd run();

 private:
  std::optional<RelayEnd> fromDoor();
  std::optional<RelayEnd> fromInput();
  void sendTyped();
  void sendLastKeys();

  int door_, input_, output_;
  SpyScreenFilter screen_;  // what of the door's bytes the terminal is given
  std::string typed_;      // for the door, not taken yet
  bool doorDeaf_ = false;  // sending failed: the door is going
};

void Relay::sendTyped() {
  while (!typed_.empty() && !doorDeaf_) {
    const ssize_t n = send(door_, typed_.data(), typed_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      typed_.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      doorDeaf_ = true;  // its end shows as the end of what it sends
      typed_.clear();
    }
  }
}

void Relay::sendLastKeys() {
  sendTyped();
  while (!typed_.empty() && !doorDeaf_ && !hangupSignalled()) {
    pollfd ready[2] = {{door_, POLLOUT, 0}, {hangupDescriptor(), POLLIN, 0}};
    const int n = poll(ready, hangupDescriptor() >= 0 ? 2 : 1, kLastKeysWaitMs);
    if (n == 0) return;  // the door takes nothing: give up on them
    if (n < 0 && errno != EINTR) return;
    sendTyped();
  }
}

std::optional<RelayEnd> Relay::fromDoor() {
  char buffer[65536];
  const ssize_t n = ::read(door_, buffer, sizeof buffer);
  if (n > 0) {
    if (!writeToSpy(output_, screen_.pass(std::string_view(buffer, static_cast<std::size_t>(n)))))
      return RelayEnd::quiet;
    return std::nullopt;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
  return RelayEnd::visitEnded;
}

std::optional<RelayEnd> Relay::fromInput() {
  char buffer[4096];
  const ssize_t n = ::read(input_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
  // The end of the input detaches as Ctrl-] does.
  const std::string_view got(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  const std::size_t detach = got.find(kSpyDetachKey);
  const std::string_view keys = got.substr(0, detach);
  if (!doorDeaf_) typed_.append(keys.substr(0, kTypedAheadLimit - std::min(typed_.size(), kTypedAheadLimit)));
  if (n <= 0 || detach != std::string_view::npos) {
    sendLastKeys();
    return RelayEnd::detached;
  }
  sendTyped();
  return std::nullopt;
}

RelayEnd Relay::run() {
  for (;;) {
    if (hangupSignalled()) return RelayEnd::quiet;
    const short toDoor = typed_.empty() ? 0 : POLLOUT;
    pollfd ready[3] = {{door_, static_cast<short>(POLLIN | toDoor), 0},
                       {input_, POLLIN, 0},
                       {hangupDescriptor(), POLLIN, 0}};
    const int n = poll(ready, hangupDescriptor() >= 0 ? 3 : 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return RelayEnd::quiet;
    }
    if (hangupSignalled()) return RelayEnd::quiet;
    if (ready[0].revents & (POLLIN | POLLHUP | POLLERR))
      if (auto end = fromDoor()) return *end;
    if (ready[0].revents & POLLOUT) sendTyped();
    if (ready[1].revents & (POLLIN | POLLHUP | POLLERR))
      if (auto end = fromInput()) return *end;
    if (ready[1].revents & POLLNVAL) return RelayEnd::detached;  // no input at all
  }
}

}  // namespace

bool writeToSpy(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR && !hangupSignalled()) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

RelayEnd relaySpy(int door, int input, int output) { return Relay(door, input, output).run(); }

}  // namespace realm
