#include "door/caller_line.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include "door/telnet_line.hpp"
#include "door/utf8_line.hpp"
#include "platform/inherited_descriptors.hpp"

namespace realm {

std::unique_ptr<Line> layerLine(std::unique_ptr<Line> raw, LineLayers layers) {
  if (layers.telnet) raw = std::make_unique<TelnetLine>(std::move(raw));
  if (layers.utf8) raw = std::make_unique<Utf8Line>(std::move(raw));
  return raw;
}

DescriptorProbe systemDescriptorProbe() {
  return {[](int fd) { return isInheritedCallerLine(fd); }, [](int fd) { return isTcpSocket(fd); }};
}

CallerLinePlan planCallerLine(const LineChoice& commandLine, const DoorCaller& caller, const DescriptorProbe& probe) {
  CallerLinePlan plan;
  plan.line = commandLine;
  const bool lineOnCommandLine = commandLine.kind != LineChoice::Kind::kStandardIo;
  if (!lineOnCommandLine && caller.lineHandle >= 0) {
    // A telnet handle must be a TCP socket of this program: a BBS that runs
    // the door on standard input/output may still write a DOOR32.SYS whose
    // handle is its own socket, which here is nothing, or another file.
    // Mended: the handle was taken whenever it was open, so a number that
    // happened to name the door's own lock file, signal pipe or standard
    // output became the caller's line; only a socket or terminal the door
    // was started with is.
    const bool given = probe.isInheritedLine(caller.lineHandle);
    const bool usable = given && (!caller.telnetLine || probe.isTcpSocket(caller.lineHandle));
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

CallerLine::CallerLine(LineChoice commandLine, bool utf8, DescriptorProbe probe, RawMaker makeRaw)
    : commandLine_(std::move(commandLine)), utf8_(utf8), probe_(std::move(probe)), makeRaw_(std::move(makeRaw)) {
  CallerLinePlan first = planCallerLine(commandLine_, DoorCaller{}, probe_);
  current_ = layerLine(makeRaw_(first.line), {first.telnet, utf8_});
}

const CallerLinePlan& CallerLine::settle(const DoorCaller& caller) {
  if (plan_) return *plan_;
  plan_ = planCallerLine(commandLine_, caller, probe_);
  // A line the drop file names replaces the command line's, which was
  // never opened.
  if (plan_->line != commandLine_) {
    current_ = layerLine(makeRaw_(plan_->line), {plan_->telnet, utf8_});
    if (stallCheck_) current_->setStallCheck(stallCheck_);
  }
  return *plan_;
}

}  // namespace realm
