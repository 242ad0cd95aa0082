#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ansi/ansi_display.hpp"
#include "door/common/door_caller.hpp"
#include "door/common/local_teletype.hpp"
#include "door/config/door_config.hpp"
#include "door/line/caller_line.hpp"
#include "door/line/line_holder.hpp"
#include "door/spy/spy_port.hpp"
#include "door/start/command_line.hpp"
#include "door/start/door_options.hpp"
#include "door/start/door_start.hpp"
#include "door/terminal/remote_terminal.hpp"
#include "platform/time/clock.hpp"
#include "platform/pc/command_processor.hpp"
#include "platform/line/line.hpp"
#include "platform/pc/local_screen.hpp"
#include "platform/pc/speaker.hpp"
#include "platform/pc/sysop_terminal.hpp"

// Everything a real run of the door talks through, put together once in
// main: the caller's line chosen on the command line, the sysop's terminal
// (when there is one; for a visit on a caller's line without one, the
// port offered to a spy), the local screen and its ANSI display, and the
// remote terminal the game plays on. Use (as playVisit in main does):
//
//   DoorSession session(commandLine.line, mode, clock, charset, options.idleSeconds, options.sysopWatch);
//   session.ansi().ansiInit();
//   LocalTeletype local(session.screen(), session.localLineReader(), session.localMirror());
//   DoorStart start{session.config(), session.caller(), local, clock, session.lineControl(),
//                   commandLine.parameters, ".", options.dropFile, options.identityReal};
//   doorStart(start);                     // opens the line, sends the default colours
//   Console console(session.terminal());  // the game's terminal
//   ... runVisit ...
//
// Leaving the scope (a normal end, ProgramExit, a run-time error) closes
// the line ("De-initializing fossil." when it was open) and gives the
// sysop's terminal back; an exit() elsewhere does the same from an exit
// handler.

namespace realm {

class DoorSession {
 public:
  // `charset`: what the caller's terminal speaks (--utf8), or kAsk
  // (--utf8=auto) to ask it when the line opens (charset_probe.hpp). The
  // line is the command line's until the start-up opens it; then a socket
  // named by a DOOR32.SYS takes its place (CallerLine); with
  // SysopWatch::kTerminal a terminal on standard input and output beside
  // it is the sysop's. `idleSeconds` (--idle) is the inactivity limit, 0
  // for none.
  DoorSession(const LineChoice& line, StartMode mode, Clock& clock, CallerCharset charset = CallerCharset::kCp437,
              int idleSeconds = kDefaultIdleSeconds, SysopWatch watch = SysopWatch::kSpy);
  ~DoorSession();
  DoorSession(const DoorSession&) = delete;
  DoorSession& operator=(const DoorSession&) = delete;

  DoorConfig& config() { return config_; }
  DoorCaller& caller() { return caller_; }
  LocalScreen& screen() { return screen_; }
  ansi::AnsiDisplay& ansi() { return ansi_; }
  RemoteTerminal& terminal() { return *terminal_; }
  DoorLineControl& lineControl();
  bool hasSysopTerminal() const { return sysopShown_; }
  // The caller's line is open but its caller has already gone (a BBS that
  // handed over a closed socket, or /dev/null as standard input).
  bool callerLineClosed();

  // For the LocalTeletype of the start-up and the setup editor: lines typed
  // at the sysop's keyboard (echoed on the local screen), and a mirror that
  // brings the sysop's view up to date after each local message.
  LocalTeletype::LineReader localLineReader();
  LocalTeletype::Mirror localMirror();

  // Closes the line and gives the sysop's terminal back; done once.
  void close();

 private:
  class Control;
  std::optional<std::string> readLocalLine();
  void takeSysopTerminal(bool shown);
  // Once the drop file has been read: a terminal beside the line it names
  // becomes the sysop's.
  void followSettledLine(const LineChoice& settled);
  // --utf8=auto: asks the caller's terminal, once the line is open.
  void askCharset();
  // A caller on a line and no terminal of the sysop's: the local screen and
  // keyboard are offered to a spy (realmholds --spy) instead.
  void offerSpy();
  void showScreen();

  // The terminal on standard input and output is the sysop's beside a
  // caller on `line`.
  bool sysopTerminalBeside(const LineChoice& line) const;

  Clock& clock_;
  StartMode mode_;
  SysopWatch watch_;
  DoorConfig config_;
  DoorCaller caller_;
  LocalScreen screen_;
  TimedSpeaker speaker_;
  ansi::AnsiDisplay ansi_;
  std::unique_ptr<Line> line_;
  CallerLine* callerLine_ = nullptr;  // line_ itself
  std::unique_ptr<SysopTerminal> sysop_;
  KeyboardSlot keyboard_;  // the sysop's terminal, once there is one
  bool sysopShown_ = false;
  std::unique_ptr<SpyPort> spy_;  // the keyboard, when offered
  std::unique_ptr<LineHolder> lineHolder_;
  std::unique_ptr<PollInputWait> wait_;
  SystemCommandProcessor commandProcessor_;
  std::unique_ptr<RemoteTerminal> terminal_;
  std::unique_ptr<Control> control_;
  bool closed_ = false;
};

}  // namespace realm
