#pragma once
// The caller's line as the tests hold it: the test's end (a Connection
// that reads what the door shows and types keys) and the end a program is
// handed, made one of four ways: pipes, a socket pair, a loopback TCP
// connection, a pseudo-terminal. Usage:
//
//   CallerLine line = CallerLine::socketPair();
//   Child door = line.start({.arguments = {kDoorProgram, "--line=fd:3", "1"}, .directory = game});
//   ASSERT_TRUE(line.caller.waitFor("(-*-)")) << door.describe();

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/child_process.hpp"

namespace realm::testing {

// What a screen shows as text: escape sequences (ESC [ parameters letter)
// and carriage returns taken out.
std::string plainText(std::string_view output);
// The same for bytes that may end inside an escape sequence: appends the
// text of `bytes` to `plain` up to such an unfinished sequence and gives
// how many bytes it took.
std::size_t appendPlainText(std::string_view bytes, std::string& plain);

long long monotonicMs();

// A descriptor closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(std::exchange(other.fd_, -1));
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1);

 private:
  int fd_;
};

// The test's end of a line: one descriptor both ways (a socket, a
// terminal's master side) or two (pipes). Reads are collected; every wait
// ends by its deadline; nothing is written once the line is closed, and an
// empty write writes nothing.
class Connection {
 public:
  Connection() = default;
  Connection(int reading, int typing);
  Connection(Connection&&) = default;
  Connection& operator=(Connection&&) = default;

  // Reads until `text` shows in the plain output after what an earlier
  // wait found (true), or the line ends, or `timeoutMs` pass without a
  // byte, or (with `stopAfterBytes`) that much output has come in all.
  bool waitFor(const std::string& text, int timeoutMs = kStepMs, std::size_t stopAfterBytes = std::string::npos);
  // Reads until `done` holds for everything shown so far.
  bool waitUntil(const std::function<bool(const std::string& bytes)>& done, int timeoutMs = kStepMs);
  // One read; false at the end of the line or after `timeoutMs` without a byte.
  bool readSome(int timeoutMs);
  // Reads to the end of the line; false when it had not ended by the deadline.
  bool readToEnd(int timeoutMs = kStepMs);
  // From now on every "<More>" that shows while waiting is answered with `key`.
  void answerMoreWith(std::string key) { moreKey_ = std::move(key); }

  // Types keys; false when the line is closed or the far end has gone.
  bool type(const std::string& keys);
  // The caller stops typing but reads on.
  void stopTyping();
  // The caller hangs up: the line closes, each descriptor once.
  void hangUp();

  bool ended() const { return ended_; }
  // The descriptor the test reads from (and, for one both ways, types into).
  int descriptor() const { return reading_.get(); }
  const std::string& bytes() const { return bytes_; }
  const std::string& plain() const { return plain_; }
  int moreAnswered() const { return moreAnswered_; }

 private:
  int typingDescriptor() const { return typing_.get() >= 0 ? typing_.get() : reading_.get(); }
  void answerMore();

  Descriptor reading_;
  Descriptor typing_;  // -1 when the reading descriptor types too
  bool typingIsSocket_ = false;
  bool typingStopped_ = false;
  bool ended_ = false;
  std::string bytes_;
  std::string plain_;          // of bytes_, an unfinished escape sequence at its end as it is
  std::size_t plainBytes_ = 0;  // the bytes whose text plain_ holds for good
  std::size_t plainLength_ = 0;
  std::size_t seen_ = 0;
  std::string moreKey_;
  std::size_t moreSeen_ = 0;
  int moreAnswered_ = 0;
};

// How a program on a pseudo-terminal has it.
enum class PtyUse {
  standardIo,      // controlling terminal, standard input and output (errors kept)
  wholeTerminal,   // controlling terminal, standard input, output and error
  standardIoOnly,  // standard input and output, not the controlling terminal
                   // (the terminal a sysop starts a program on, as it is handed over)
  device,          // nothing handed over: the program opens deviceName() itself
};

// A caller's line between the test and a program it starts.
class CallerLine {
 public:
  // The program's standard input and output are two pipes.
  static CallerLine pipes();
  // One end of a socket pair is the program's `number` (0: standard
  // input and output).
  static CallerLine socketPair(int number = 3);
  // A TCP connection on the loopback interface, accepted as a BBS accepts
  // its caller; the program has the accepted end as `number`, or under the
  // number it has in the test, as a BBS leaves it (number() names it).
  static constexpr int kItsOwnNumber = -1;
  static CallerLine tcp(int number = kItsOwnNumber);
  static CallerLine pty(PtyUse use);

  CallerLine(CallerLine&&) = default;
  CallerLine& operator=(CallerLine&&) = default;

  // Adds the program's end to `setup`; then, once started, handedOver().
  void handTo(ChildSetup& setup) const;
  // Closes the test's copies of the program's end.
  void handedOver() { programEnds_.clear(); }
  // Starts the program with the line handed over.
  Child start(ChildSetup setup);

  // The number the program has its end under; -1 for a device.
  int number() const { return numbers_.empty() ? -1 : numbers_.front(); }
  // A pseudo-terminal's device name.
  const std::string& deviceName() const { return device_; }
  // The test's copy of the program's end (for code run in a forked child,
  // or a terminal's mode set before the start).
  int programEnd() const { return programEnds_.empty() ? -1 : programEnds_.front().get(); }

  Connection caller;

 private:
  CallerLine() = default;
  std::vector<Descriptor> programEnds_;
  std::vector<int> numbers_;  // the program's number for each end
  std::string device_;
  PtyUse use_ = PtyUse::device;
  bool terminal_ = false;
};

// A BBS's listening socket on the loopback interface.
class Listener {
 public:
  Listener();
  int port() const { return port_; }
  bool listening() const { return fd_.get() >= 0; }
  // The next caller's connection, or -1 when none came within `timeoutMs`.
  int accept(int timeoutMs = kStepMs);

 private:
  Descriptor fd_;
  int port_ = 0;
};

// A client's connection to the loopback `port`; -1 when it was refused.
int connectTo(int port);

// The door's end of a visit: reads what is left of its output while the
// line is open, then waits for its end; `timeoutMs` in all.
ChildEnd endOfVisit(Child& door, Connection& caller, int timeoutMs);

// A program started on a caller's line, and the test's end of the line.
class DoorVisit {
 public:
  DoorVisit(CallerLine line, const ChildSetup& setup) : line_(std::move(line)), door_(line_.start(setup)) {}
  bool started() const { return door_.started(); }
  Connection& caller() { return line_.caller; }
  Child& door() { return door_; }
  const CallerLine& line() const { return line_; }
  // Reads the rest of the output while the line is open, then waits for
  // the end; `timeoutMs` in all.
  ChildEnd end(int timeoutMs) { return endOfVisit(door_, line_.caller, timeoutMs); }
  // The caller's screen so far and the door's errors, for a failure message.
  std::string describe() const { return line_.caller.plain() + "\n--- door: " + door_.describe(); }

 private:
  CallerLine line_;
  Child door_;  // after the line: killed before the line closes
};

}  // namespace realm::testing
