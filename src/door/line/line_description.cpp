/*
 * Puts the caller's line into words and judges whether a caller can still be at its far end, from
 * what the system reports about descriptors and paths; no byte is read and no device opened.
 * lineClosedReason gives the first reason the line is dead, or nothing, while describeLineChoice
 * gives a text for every kind of line. Both look at descriptors through sameDevice and farEndGone,
 * so they agree on what is /dev/null and what has hung up. No state is kept: each call looks
 * afresh, and its answer holds only for that moment.
 */
#include "door/line/line_description.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <optional>

#include "platform/line/line.hpp"

namespace realm {

namespace {

// "ADDRESS:PORT" of an Internet socket address ("[ADDRESS]:PORT" for IPv6).
std::string addressText(const sockaddr_storage& address) {
  // Sized for the longest IPv6 text with its closing NUL, so an IPv4 address fits too.
  std::array<char, INET6_ADDRSTRLEN> text{};
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &in.sin_addr, text.data(), text.size());
    // The port is stored high byte first: bytes 0x1F 0x90 become 8080.
    return std::string(text.data()) + ":" + std::to_string(ntohs(in.sin_port));
  }
  if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &in6.sin6_addr, text.data(), text.size());
    // The brackets keep the port's colon apart from those of the address, as in [::1]:8080.
    return "[" + std::string(text.data()) + "]:" + std::to_string(ntohs(in6.sin6_port));
  }
  return "an address of family " + std::to_string(address.ss_family);
}

std::string socketText(int fd) {
  sockaddr_storage own{};
  socklen_t length = sizeof own;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length) != 0) return "a socket";
  const bool internet = own.ss_family == AF_INET || own.ss_family == AF_INET6;
  const std::string kind = own.ss_family == AF_UNIX ? "a Unix-domain socket"
                           : internet && isTcpSocket(fd) ? "a TCP socket"
                           : internet                    ? "a datagram socket"
                                                         : "a socket";
  sockaddr_storage peer{};
  // getsockname has overwritten length with the size of the own address, so the full room must be
  // given again or the peer's address could be cut short.
  length = sizeof peer;
  // A listening socket ends here too, since it has no peer of its own.
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return kind + " with no peer (not connected)";
  if (!internet) return kind + " with a peer";
  return kind + " connected to " + addressText(peer);
}

// Compares device numbers rather than paths or inodes, so another node or a link for the same
// device matches as well. A path that cannot be looked up matches nothing.
bool sameDevice(const struct stat& info, const char* path) {
  struct stat named {};
  return stat(path, &named) == 0 && S_ISCHR(named.st_mode) && named.st_rdev == info.st_rdev;
}

std::string characterDeviceText(int fd, const struct stat& info) {
  if (sameDevice(info, "/dev/null")) return "/dev/null (no caller: the visit would find the line closed at once)";
  if (isatty(fd)) {
    std::array<char, 256> name{};
    if (ttyname_r(fd, name.data(), name.size()) == 0) return "the terminal " + std::string(name.data());
    return "a terminal";
  }
  return "a character device";
}

// The far end has gone: a socket's peer closed it, a pipe's writer or a
// terminal's other side went. Poll only looks; nothing is read.
bool farEndGone(int fd, const struct stat& info) {
  // POLLRDHUP is reported only when asked for; POLLHUP, POLLERR and POLLNVAL come unasked. The
  // zero timeout makes poll return at once.
  pollfd look{fd, static_cast<short>(POLLIN | POLLRDHUP), 0};
  // Nothing to report (0) and a failed poll (-1) both count as not gone.
  if (poll(&look, 1, 0) != 1) return false;
  if ((look.revents & POLLNVAL) != 0) return false;
  // This holds even while unread bytes wait. POLLERR is also how a pipe's write end shows that its
  // reader has closed, which matters for standard output.
  if ((look.revents & (POLLHUP | POLLERR)) != 0) return true;
  // A peer that has only shut down its sending side raises POLLRDHUP without POLLHUP.
  return S_ISSOCK(info.st_mode) && (look.revents & POLLRDHUP) != 0;
}

// Why the caller could not be heard on descriptor `fd`: it is not open, it
// is /dev/null, or its far end has gone. Empty when a caller may be there.
std::string descriptorClosedReason(int fd) {
  if (fcntl(fd, F_GETFD) == -1) return "descriptor " + std::to_string(fd) + " is not open";
  struct stat info {};
  // A descriptor that is open but cannot be examined gives no reason: only a certain finding
  // counts as closed.
  if (fstat(fd, &info) != 0) return {};
  if (S_ISCHR(info.st_mode) && sameDevice(info, "/dev/null")) return "descriptor " + std::to_string(fd) + " is /dev/null";
  if (farEndGone(fd, info)) return "the far end of descriptor " + std::to_string(fd) + " has gone";
  return {};
}

}  // namespace

std::optional<std::string> lineClosedReason(const LineChoice& line) {
  std::string reason;
  switch (line.kind) {
    case LineChoice::Kind::kStandardIo:
      reason = descriptorClosedReason(STDIN_FILENO);
      // The caller needs both directions; when both are dead, the input's reason is the one given.
      if (reason.empty()) reason = descriptorClosedReason(STDOUT_FILENO);
      break;
    case LineChoice::Kind::kDescriptor: reason = descriptorClosedReason(line.descriptor); break;
    case LineChoice::Kind::kDevice: {
      struct stat info {};
      // Looked up by path, because opening a serial device can wait for carrier or change its
      // modem signals.
      if (stat(line.device.c_str(), &info) != 0)
        reason = "the device " + line.device + " is not there";
      else if (S_ISCHR(info.st_mode) && sameDevice(info, "/dev/null"))
        reason = "the device " + line.device + " is /dev/null";
      break;
    }
  }
  if (reason.empty()) return std::nullopt;
  return reason;
}

std::string describeDescriptor(int fd) {
  if (fcntl(fd, F_GETFD) == -1) return "descriptor " + std::to_string(fd) + ", which is not open";
  struct stat info {};
  if (fstat(fd, &info) != 0) return "descriptor " + std::to_string(fd) + ", open but of no kind known here";
  std::string text = "descriptor " + std::to_string(fd) + ", ";
  if (S_ISSOCK(info.st_mode))
    text += socketText(fd);
  else if (S_ISCHR(info.st_mode))
    text += characterDeviceText(fd, info);
  else if (S_ISFIFO(info.st_mode))
    text += "a pipe";
  else if (S_ISREG(info.st_mode))
    text += "a plain file";
  else
    text += "an open file of another kind";
  // Plain files never hang up, so they end in ", open": a pipe with its writer still there reads
  // "descriptor 0, a pipe, open".
  text += farEndGone(fd, info) ? ", open, but its far end has gone (the caller has hung up)" : ", open";
  return text;
}

std::string describeLineChoice(const LineChoice& line) {
  switch (line.kind) {
    case LineChoice::Kind::kStandardIo:
      return "standard input and output: input " + describeDescriptor(STDIN_FILENO) + "; output " +
             describeDescriptor(STDOUT_FILENO);
    case LineChoice::Kind::kDescriptor: return describeDescriptor(line.descriptor);
    case LineChoice::Kind::kDevice: break;
  }
  struct stat info {};
  if (stat(line.device.c_str(), &info) != 0) return "the device " + line.device + ", which is not there";
  if (!S_ISCHR(info.st_mode)) return "the device " + line.device + ", which is no character device";
  // access() judges by the real user and group, not the effective ones.
  const bool usable = access(line.device.c_str(), R_OK | W_OK) == 0;
  return "the device " + line.device +
         (usable ? ", a character device this account may read and write (not opened by the check)"
                 : ", a character device this account may not read and write");
}

}  // namespace realm
