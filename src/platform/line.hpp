#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/hangup_signal.hpp"

// The caller's line: stands in for the FOSSIL driver (or the BIOS serial
// service) behind interrupt 14h. On Linux the line is a file descriptor:
// standard input and output, an inherited socket or a serial device.

namespace realm {

class Line {
 public:
  virtual ~Line() = default;
  // Takes the line for the visit (the driver's initialise, function 4): a
  // terminal goes into raw mode. False when there is no usable line.
  virtual bool open() = 0;
  // Sets the speed, 8 data bits, no parity, 1 stop bit (function 0). Only a
  // serial device has a speed; other lines ignore it.
  virtual void setSpeed(int bitsPerSecond) = 0;
  // Queues bytes for the caller (function 1 for each character). They leave
  // at flush(), or earlier once a few kilobytes are queued.
  virtual void send(std::string_view bytes) = 0;
  // A received byte waits (status, function 3, bit 0 of AH).
  virtual bool dataReady() = 0;
  // One received byte, never waiting (status, then receive, function 2).
  virtual std::optional<char> receive() = 0;
  // The caller has gone (status, function 3, bit 7 of AL clear).
  virtual bool carrierLost() = 0;
  // Sends everything queued (function 8).
  virtual void flush() = 0;
  // Gives the line back (de-initialise, function 5): a terminal gets its
  // own mode back. The descriptor stays, so open() can take it again.
  virtual void close() = 0;
  // The descriptor on which poll() waits for received bytes; -1 for none.
  virtual int waitDescriptor() const = 0;
};

// The line-control byte of the serial speed call for a speed: the rate
// code in bits 7..5 with 8N1 (03h) below it.
std::uint8_t baudCode(int bitsPerSecond);
// The speed a serial device is set to for a line-control byte.
int speedOfBaudCode(std::uint8_t code);

// Standard input (received) and standard output (sent).
std::unique_ptr<Line> makeStandardLine();
// An inherited descriptor, both ways. A TCP socket speaks telnet.
std::unique_ptr<Line> makeDescriptorLine(int descriptor);
// A serial device, opened when the line is opened; its carrier is DCD.
std::unique_ptr<Line> makeDeviceLine(std::string path);

// True for a descriptor that is a TCP socket (whose peer speaks telnet).
bool isTcpSocket(int descriptor);

}  // namespace realm
