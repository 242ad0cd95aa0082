// Any bytes from a telnet client, sent through a real socket in writes cut
// anywhere, read by the telnet line over a descriptor line as the key wait
// reads it. The keys the line holds never pass one read's worth; they are
// exactly the keys a filter finds in the whole input, in order; every look
// at the line ends, and until the socket is empty each takes something from
// it; the replies are whole commands, no more bytes than came in.
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "door/line/telnet_filter.hpp"
#include "door/line/telnet_line.hpp"
#include "platform/line/line.hpp"

using namespace realm;

namespace {

std::size_t unread(int fd) {
  int count = 0;
  return ioctl(fd, FIONREAD, &count) == 0 ? static_cast<std::size_t>(count) : 0;
}

std::string arrived(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

bool wholeCommands(const std::string& replies) {
  if (replies.size() % 3 != 0) return false;
  for (std::size_t i = 0; i < replies.size(); i += 3) {
    const auto verb = static_cast<std::uint8_t>(replies[i + 1]);
    if (static_cast<std::uint8_t>(replies[i]) != telnet::kIac || verb < telnet::kWill) return false;
  }
  return true;
}

void fuzzOneConnection(int door, int caller, std::string_view input, std::size_t step) {
  TelnetLine line(makeDescriptorLine(door, OutputWaits{1, 1000, 100}));
  // The caller here reads everything, so output never waits for room.
  line.setStallCheck([](long long) -> bool { std::abort(); });
  if (!line.open()) std::abort();
  std::string replies = arrived(caller);
  TelnetFilter opening;
  if (replies != opening.openingNegotiation()) std::abort();
  replies.clear();

  std::string keys;
  for (std::size_t at = 0; at < input.size(); at += step) {
    const std::string_view piece = input.substr(at, step);
    if (send(caller, piece.data(), piece.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(piece.size())) std::abort();
    // Look until the line has nothing and the socket is empty: every look
    // but the last takes at least one byte, so there are no more looks
    // than bytes.
    for (std::size_t looks = 0;; ++looks) {
      if (looks > piece.size()) std::abort();
      const std::string taken = line.takeReceived();
      if (taken.size() > kLineReadBytes) std::abort();
      keys += taken;
      replies += arrived(caller);
      if (taken.empty() && unread(door) == 0) break;
    }
  }
  if (line.carrierLost()) std::abort();
  if (keys != TelnetFilter().receive(input).data) std::abort();
  if (!wholeCommands(replies) || replies.size() > input.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the client's writes are cut: 1 to 1021
  // bytes, so that a write may be less or more than the line reads at once.
  const std::size_t step = 1 + std::size_t{data[0]} * 4;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
  fuzzOneConnection(fds[0], fds[1], input, step);
  close(fds[0]);
  close(fds[1]);
  return 0;
}
