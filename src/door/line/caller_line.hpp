#pragma once
#include <functional>
#include <memory>

#include "door/common/door_caller.hpp"
#include "door/line/line_choice.hpp"
#include "door/line/utf8_line.hpp"
#include "platform/line/line.hpp"

// The caller's line as the door talks over it: the raw line (standard
// input/output, an inherited descriptor or a serial device) with the
// layers today's callers need on top.
//   telnet  on an inherited TCP socket only (TelnetLine): the peer is a
//           telnet client. Never on standard input/output (a BBS or telnet
//           server there has done the telnet already) nor on a serial
//           device.
//   utf8    (--utf8) every byte above 127 sent to the caller is translated
//           from code page 437 to UTF-8, for terminals that do not speak
//           code page 437, and the caller's UTF-8 is decoded into the code
//           page 437 keys it stands for (Utf8Line). It sits above the telnet
//           layer: translated text holds no 255, so the telnet doubling
//           never applies to it, and the caller's bytes reach it with the
//           telnet commands taken out. With --utf8=auto the layer is there
//           but passes bytes through until the caller's terminal has been
//           asked (charset_probe.hpp).
// Enter typed as CR LF or CR NUL is folded into one key by the remote
// terminal on every line (and by the telnet layer before it).

namespace realm {

// What the caller's terminal speaks: code page 437, UTF-8 (--utf8), either
// behind a BBS that converts the door's output itself (--utf8=input: code
// page 437 out, UTF-8 or code page 437 in), or not known until it has been
// asked (--utf8=auto).
enum class CallerCharset { kCp437, kUtf8, kUtf8Input, kAsk };

struct LineLayers {
  bool telnet = false;
  bool utf8 = false;
  bool operator==(const LineLayers&) const = default;
};

// The raw line with the layers on top; the raw line itself when none is
// asked for.
std::unique_ptr<Line> layerLine(std::unique_ptr<Line> raw, LineLayers layers);

// Which line a visit uses, and whether it speaks telnet.
struct CallerLinePlan {
  LineChoice line;
  bool telnet = false;
  // The drop file named a line this program does not have (a telnet handle
  // that is no TCP socket here, a serial handle that is not open), so the
  // line from the command line is used instead.
  bool handleUnusable = false;
  // The BBS's own socket, which it still reads itself: a DOOR32.SYS of comm
  // type 0 named it beside the terminal the BBS relays to the caller on
  // standard input and output. Never the line; the door closes its copy.
  // -1: none.
  int bbsSocket = -1;
  bool operator==(const CallerLinePlan&) const = default;
};

// What the plan asks of a descriptor, given from outside for tests.
struct DescriptorProbe {
  // A socket or terminal the program was started with, not one of the
  // standard descriptors (isInheritedCallerLine).
  std::function<bool(int)> isInheritedLine;
  std::function<bool(int)> isTcpSocket;
  // Standard input is a terminal.
  std::function<bool()> standardInputIsTerminal = [] { return false; };
};
// The probe of the running program.
DescriptorProbe systemDescriptorProbe();

// Whose the terminal on standard input and output is, as the sysop's own
// door command says (--console=terminal): the sysop's, or, unsaid, maybe
// the BBS's, relayed to the caller.
enum class StandardTerminal { kMaybeTheBbss, kTheSysops };

// A "--line=" on the command line is the sysop's own choice and wins.
// Otherwise the descriptor a DOOR32.SYS names is the line when the program
// was given it as a socket or terminal: with comm type 2 when it is a TCP
// socket (then it speaks telnet), with comm type 1 (serial, never telnet);
// else standard input/output. A "--line=fd:N" speaks telnet when N is a TCP
// socket.
// A line the BBS itself still reads is never the caller's. Comm type 0 says
// the BBS keeps the connection: with a terminal on standard input (not the
// sysop's own), that terminal is the BBS's relay to the caller and the TCP
// socket on line 2 the BBS's own, which its relay reads, so the caller is
// on standard input and output (bbsSocket names the socket). With no
// terminal there (/dev/null or a pipe, as a BBS leaves it for its socket
// doors), a connected TCP socket on line 2 is the caller's line, spoken to
// in telnet.
CallerLinePlan planCallerLine(const LineChoice& commandLine, const DoorCaller& caller, const DescriptorProbe& probe,
                              StandardTerminal terminal);

// The raw line of a choice.
std::unique_ptr<Line> makeRawLine(const LineChoice& line);

// True when `descriptor` is the very file or terminal `line` names (a
// "--line=" that names standard input under another number or path), so it
// is the caller's and never the sysop's.
bool isTheLine(int descriptor, const LineChoice& line);

// The caller's line of a run, settled in two steps: from the command line
// when the program starts, and again once the drop file has been read (a
// DOOR32.SYS names the caller's socket), before the line is first opened.
// Until it is settled it is the command line's line.
class CallerLine final : public Line {
 public:
  // `makeRaw` makes the raw line of a choice (makeRawLine unless a test
  // gives another).
  using RawMaker = std::function<std::unique_ptr<Line>(const LineChoice&)>;
  CallerLine(LineChoice commandLine, CallerCharset charset, DescriptorProbe probe = systemDescriptorProbe(),
             RawMaker makeRaw = makeRawLine);

  // Chooses the line for this caller; done once, later calls give the
  // first plan again. The BBS's own socket the plan names is left open:
  // closing it is the caller's business.
  const CallerLinePlan& settle(const DoorCaller& caller, StandardTerminal terminal);
  const LineChoice& commandLine() const { return commandLine_; }

  // The caller's terminal is still to be asked what it speaks.
  bool charsetUnknown() const { return charset_ == CallerCharset::kAsk; }
  // It has answered (`utf8`: it speaks UTF-8, translated both ways from now
  // on; otherwise code page 437, passed through). `typed` are the caller's
  // keys that came with the answers, received again ahead of anything else.
  void charsetAnswered(bool utf8, std::string_view typed);

  bool open() override { return current_->open(); }
  void setSpeed(int bitsPerSecond) override { current_->setSpeed(bitsPerSecond); }
  void setHardwareFlowControl(bool on) override { current_->setHardwareFlowControl(on); }
  void send(std::string_view bytes) override { current_->send(bytes); }
  bool dataReady() override { return current_->dataReady(); }
  std::optional<char> receive() override { return current_->receive(); }
  bool carrierLost() override { return current_->carrierLost(); }
  void flush() override { current_->flush(); }
  void close() override { current_->close(); }
  int waitDescriptor() const override { return current_->waitDescriptor(); }
  bool outputPending() override { return current_->outputPending(); }
  // Kept for the line the drop file may name later.
  void setStallCheck(StallCheck check) override {
    stallCheck_ = check;
    current_->setStallCheck(std::move(check));
  }

 private:
  void makeLayers(const LineChoice& line, bool telnet);

  LineChoice commandLine_;
  CallerCharset charset_;
  DescriptorProbe probe_;
  RawMaker makeRaw_;
  std::optional<CallerLinePlan> plan_;
  std::unique_ptr<Line> current_;
  Utf8Line* utf8Layer_ = nullptr;  // inside current_, when there is one
  StallCheck stallCheck_;
};

}  // namespace realm
