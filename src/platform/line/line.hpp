#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/signals/hangup_signal.hpp"

// The caller's line: stands in for the FOSSIL driver (or the BIOS serial
// service) behind interrupt 14h. On Linux the line is a file descriptor:
// standard input and output, an inherited socket or a serial device.

namespace realm {

// The most bytes a line reads from its descriptor at a time. It reads again
// only once the door has taken all it holds, so this is also the most it
// ever holds; more wait unread in the kernel, where flow control holds the
// caller back.
constexpr std::size_t kLineReadBytes = 512;

class Line {
 public:
  virtual ~Line() = default;
  // Takes the line for the visit (the driver's initialise, function 4): a
  // terminal goes into raw mode. False when there is no usable line.
  virtual bool open() = 0;
  // Sets the speed, 8 data bits, no parity, 1 stop bit (function 0). Only a
  // serial device has a speed; other lines ignore it. A serial device keeps
  // the speed it has unless this is one of the speed table's (300, 1200,
  // 2400, 4800, 9600, 19200) and the device takes it.
  virtual void setSpeed(int bitsPerSecond) = 0;
  // Hardware flow control (RTS/CTS) on or off, for a serial device that is
  // open; other lines ignore it. Layers over another line pass it on.
  virtual void setHardwareFlowControl(bool /*on*/) {}
  // Queues bytes for the caller (function 1 for each character). They leave
  // at flush(), or earlier once a few kilobytes are queued.
  virtual void send(std::string_view bytes) = 0;
  // A received byte waits (status, function 3, bit 0 of AH).
  virtual bool dataReady() = 0;
  // One received byte, never waiting (status, then receive, function 2).
  virtual std::optional<char> receive() = 0;
  // Every received byte the line holds, or, when it holds none, what one
  // look without waiting brings: never more than kLineReadBytes, empty when
  // nothing has arrived. The default takes them one receive() at a time.
  virtual std::string takeReceived();
  // The caller has gone (status, function 3, bit 7 of AL clear).
  virtual bool carrierLost() = 0;
  // Sends everything queued (function 8). While the caller takes nothing
  // it waits, but never for ever: a hang-up signal, a broken connection or
  // the stall check gives the caller up (the carrier is lost) and the rest
  // is dropped.
  virtual void flush() = 0;
  // Gives the line back (de-initialise, function 5): what is queued is sent
  // as flush() does, though for a few seconds at most, and a terminal gets
  // its own mode back. The descriptor stays, so open() can take it again.
  virtual void close() = 0;
  // The descriptor on which poll() waits for received bytes; -1 for none.
  virtual int waitDescriptor() const = 0;
  // What was sent has not all reached the caller yet: bytes still queued
  // here, or, as far as the system can tell, still on the way (a socket's
  // unacknowledged bytes, a pipe's or terminal's unread or unsent ones; on
  // a pseudo-terminal, whose system keeps no count, the last write had to
  // wait for room). False for a line that cannot tell.
  virtual bool outputPending() { return false; }

  // Asked while output waits for a caller who takes nothing: the time in ms since the line
  // last took a byte; true gives the caller up as lost.
  using StallCheck = std::function<bool(long long stalledMs)>;
  virtual void setStallCheck(StallCheck) {}  // default: nothing (fakes, layers that forward)
};

// How long output waits for a caller who takes nothing. Tests shorten them.
struct OutputWaits {
  int sliceMs = 1000;              // the longest wait in poll() before the stall is looked at again
  long long unwatchedMs = 300000;  // the stall that gives the caller up when no stall check is set
  long long closingMs = 5000;      // the most close() waits for the caller to take what is left
};

// The line-control byte of the serial speed call for a speed: the rate
// code in bits 7..5 with 8N1 (03h) below it.
std::uint8_t baudCode(int bitsPerSecond);
// The speed a line-control byte's rate code stands for.
int speedOfBaudCode(std::uint8_t code);

// Standard input (received) and standard output (sent).
std::unique_ptr<Line> makeStandardLine(OutputWaits waits = {});
// An inherited descriptor, both ways. A TCP socket speaks telnet.
std::unique_ptr<Line> makeDescriptorLine(int descriptor, OutputWaits waits = {});
// A serial device, opened when the line is opened; its carrier is DCD.
std::unique_ptr<Line> makeDeviceLine(std::string path, OutputWaits waits = {});

// True for a descriptor that is a TCP socket (whose peer speaks telnet).
bool isTcpSocket(int descriptor);

}  // namespace realm
