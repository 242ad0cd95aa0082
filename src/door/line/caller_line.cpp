#include "door/line/caller_line.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "door/line/telnet_line.hpp"
#include "door/line/utf8_line.hpp"
#include "platform/line/inherited_descriptors.hpp"

namespace realm {

std::unique_ptr<Line> layerLine(std::unique_ptr<Line> raw, LineLayers layers) {
  if (layers.telnet) raw = std::make_unique<TelnetLine>(std::move(raw));
  if (layers.utf8) raw = std::make_unique<Utf8Line>(std::move(raw));
  return raw;
}

DescriptorProbe systemDescriptorProbe() {
  // A TCP socket with a peer: a listening socket is nobody's line.
  auto connectedTcp = [](int fd) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    return isTcpSocket(fd) && getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
  };
  return {[](int fd) { return isInheritedCallerLine(fd); }, connectedTcp, [] { return standardInputIsTerminal(); }};
}

CallerLinePlan planCallerLine(const LineChoice& commandLine, const DoorCaller& caller, const DescriptorProbe& probe,
                              StandardTerminal terminal) {
  CallerLinePlan plan;
  plan.line = commandLine;
  const bool lineOnCommandLine = commandLine.kind != LineChoice::Kind::kStandardIo;
  if (!lineOnCommandLine && caller.lineHandle >= 0) {
    // A telnet handle must be a TCP socket of this program: a BBS that runs
    // the door on standard input/output may still write a DOOR32.SYS whose
    // handle is its own socket, which here is nothing, or another file.
    // Only a socket or terminal the door was started with is the caller's
    // line: an open number could name the door's own lock file, signal pipe
    // or standard output.
    const bool given = probe.isInheritedLine(caller.lineHandle);
    const bool usable = given && (!caller.telnetLine || probe.isTcpSocket(caller.lineHandle));
    // A handle beside comm type 0 may be anything; only a socket is used,
    // and anything else is no news.
    if (caller.lineOnlyIfSocket && !usable) {
      plan.telnet = false;
      return plan;
    }
    // Beside a terminal the BBS relays, its socket is the BBS's: a door
    // that read it too would take the caller's keys from the relay.
    if (caller.lineOnlyIfSocket && terminal == StandardTerminal::kMaybeTheBbss && probe.standardInputIsTerminal()) {
      plan.telnet = false;
      plan.bbsSocket = caller.lineHandle;
      return plan;
    }
    if (usable) {
      plan.line = LineChoice{LineChoice::Kind::kDescriptor, caller.lineHandle, {}};
      plan.telnet = caller.telnetLine;
      return plan;
    }
    plan.handleUnusable = true;
  }
  plan.telnet = plan.line.kind == LineChoice::Kind::kDescriptor && probe.isTcpSocket(plan.line.descriptor);
  return plan;
}

std::unique_ptr<Line> makeRawLine(const LineChoice& line) {
  switch (line.kind) {
    case LineChoice::Kind::kDescriptor: return makeDescriptorLine(line.descriptor);
    case LineChoice::Kind::kDevice: return makeDeviceLine(line.device);
    case LineChoice::Kind::kStandardIo: break;
  }
  return makeStandardLine();
}

bool isTheLine(int descriptor, const LineChoice& line) {
  struct stat given {};
  if (fstat(descriptor, &given) != 0) return false;
  struct stat named {};
  switch (line.kind) {
    case LineChoice::Kind::kStandardIo: return descriptor <= STDERR_FILENO;
    case LineChoice::Kind::kDescriptor:
      if (fstat(line.descriptor, &named) != 0) return false;
      break;
    case LineChoice::Kind::kDevice:
      if (stat(line.device.c_str(), &named) != 0) return false;
      break;
  }
  if (S_ISCHR(given.st_mode) && S_ISCHR(named.st_mode)) return given.st_rdev == named.st_rdev;
  return given.st_dev == named.st_dev && given.st_ino == named.st_ino;
}

CallerLine::CallerLine(LineChoice commandLine, CallerCharset charset, DescriptorProbe probe, RawMaker makeRaw)
    : commandLine_(std::move(commandLine)), charset_(charset), probe_(std::move(probe)), makeRaw_(std::move(makeRaw)) {
  CallerLinePlan first = planCallerLine(commandLine_, DoorCaller{}, probe_, StandardTerminal::kMaybeTheBbss);
  makeLayers(first.line, first.telnet);
}

void CallerLine::makeLayers(const LineChoice& line, bool telnet) {
  current_ = layerLine(makeRaw_(line), {telnet, false});
  utf8Layer_ = nullptr;
  if (charset_ == CallerCharset::kCp437) return;
  const Utf8Mode mode = charset_ == CallerCharset::kUtf8        ? Utf8Mode::both
                        : charset_ == CallerCharset::kUtf8Input ? Utf8Mode::input
                                                                : Utf8Mode::off;  // until the probe's answer
  auto utf8 = std::make_unique<Utf8Line>(std::move(current_), mode);
  utf8Layer_ = utf8.get();
  current_ = std::move(utf8);
}

void CallerLine::charsetAnswered(bool utf8, std::string_view typed) {
  if (!utf8Layer_) return;
  charset_ = utf8 ? CallerCharset::kUtf8 : CallerCharset::kCp437;
  utf8Layer_->setMode(utf8 ? Utf8Mode::both : Utf8Mode::off);
  utf8Layer_->putBack(typed);
}

const CallerLinePlan& CallerLine::settle(const DoorCaller& caller, StandardTerminal terminal) {
  if (plan_) return *plan_;
  plan_ = planCallerLine(commandLine_, caller, probe_, terminal);
  // A line the drop file names replaces the command line's, which was
  // never opened.
  if (plan_->line != commandLine_) {
    makeLayers(plan_->line, plan_->telnet);
    if (stallCheck_) current_->setStallCheck(stallCheck_);
  }
  return *plan_;
}

}  // namespace realm
