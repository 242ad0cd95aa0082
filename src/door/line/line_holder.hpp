#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "platform/line/line.hpp"

// The door's hold on the caller's line, whatever kind of line it is:
// opening it at the line speed, lending it to the sysop's shell and taking
// it back, and closing it at the end of the program. Its messages go to the
// local screen only, each on a line of its own.

namespace realm {

inline constexpr const char* kLineOpenedText = "Fossil initialized, setting baud rate.";
inline constexpr const char* kLineRefusedText = "Somebody stole the Fossil driver! Switching to BIOS comm.";
inline constexpr const char* kLineClosingText = "De-initializing fossil.";

class LineHolder {
 public:
  using LocalLine = std::function<void(std::string_view)>;
  // `line` may be null (no line at all); `localLine` writes one local line.
  LineHolder(Line* line, LocalLine localLine) : line_(line), localLine_(std::move(localLine)) {}

  // The port number of the original driver calls (port minus 1); kept for
  // the record, a Linux line is chosen on the command line.
  void setPortNumber(int portNumber) { portNumber_ = portNumber; }
  int portNumber() const { return portNumber_; }

  // Config.dor's CTS line: the line's RTS/CTS handshake on or off, from the
  // next opening on (also after the shell). Until it is given the line's
  // handshake stays as the system set it.
  void setHardwareFlowControl(bool on) { hardwareFlowControl_ = on; }
  // Opens the line at this speed (a serial device keeps its own speed when
  // the table has no code for this one).
  void openLine(int speed);
  // Before the sysop's shell: flushes and gives the line back.
  void lendLineToShell();
  // After the shell: takes the line again, at the same speed.
  void takeLineBack();
  // At the end of the program: flushes and gives the line back, once.
  void closeLine();

  bool lineOpen() const { return lineOpen_; }
  int lineSpeed() const { return lineSpeed_; }
  Line* line() const { return line_; }

 private:
  // The speed and the handshake, at every opening.
  void setLineMode();

  Line* line_;
  LocalLine localLine_;
  int portNumber_ = 0;
  int lineSpeed_ = 0;
  std::optional<bool> hardwareFlowControl_;
  bool lineOpen_ = false;
};

}  // namespace realm
