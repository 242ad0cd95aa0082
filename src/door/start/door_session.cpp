#include "door/start/door_session.hpp"

#include <unistd.h>

#include <cstdlib>

#include "door/terminal/charset_probe.hpp"

namespace realm {

namespace {

DoorSession* activeSession = nullptr;

extern "C" void closeActiveSession() {
  if (activeSession) activeSession->close();
}

}  // namespace

// The start-up's steps on the line and the terminal.
class DoorSession::Control final : public DoorLineControl {
 public:
  explicit Control(DoorSession& session) : session_(session) {}
  void prepare() override {
    if (!installed_) {
      installed_ = true;
      std::atexit(closeActiveSession);
    }
    session_.terminal_->startOutput();
  }
  void setPortNumber(int portNumber) override { session_.lineHolder_->setPortNumber(portNumber); }
  void openLine(int baudRate) override {
    // The drop file has been read: the caller's own line is known now.
    const CallerLinePlan& plan = session_.callerLine_->settle(session_.caller_, standardTerminal(session_.watch_));
    if (plan.handleUnusable)
      session_.screen_.writeText("The drop file names a line this door does not have; using standard input and output.\r\n");
    if (plan.bbsSocket >= 0) {
      // The BBS keeps its own copy and reads it for its relay; the door's
      // copy would only reach the sysop's shell and keep the connection up
      // after the BBS has closed it.
      ::close(plan.bbsSocket);
      session_.screen_.writeText("The drop file's socket is the BBS's own (comm type 0 beside its terminal); "
                                 "playing on standard input and output.\r\n");
    }
    session_.followSettledLine(plan.line);
    session_.lineHolder_->setHardwareFlowControl(session_.config_.ctsChecking);
    session_.lineHolder_->openLine(baudRate);
    session_.askCharset();
    session_.offerSpy();
  }
  void sendDefaultColours(int foreground, int background) override {
    session_.terminal_->setForeground(foreground);
    session_.terminal_->setBackground(background);
  }
  void startOutput() override { session_.terminal_->startOutput(); }

 private:
  DoorSession& session_;
  static inline bool installed_ = false;
};

// A BBS that runs its doors on a pseudo-terminal relays that terminal to the
// caller, so a terminal on standard input and output beside a caller on
// another line would hand the caller the sysop's status line, hot keys and
// shell if it were taken as the sysop's. The terminal is the sysop's only
// when the sysop's own door command says so; standard input and output a
// BBS hands over are always the caller's, and so is a terminal that
// "--line=" or a DOOR32.SYS names under another number or path.
bool DoorSession::sysopTerminalBeside(const LineChoice& line) const {
  return watch_ == SysopWatch::kTerminal && line.kind != LineChoice::Kind::kStandardIo &&
         isSysopTerminal(STDIN_FILENO, STDOUT_FILENO) && !isTheLine(STDIN_FILENO, line) &&
         !isTheLine(STDOUT_FILENO, line);
}

DoorSession::DoorSession(const LineChoice& line, StartMode mode, Clock& clock, CallerCharset charset,
                         int idleSeconds, SysopWatch watch)
    : clock_(clock), mode_(mode), watch_(watch), speaker_(clock), ansi_(screen_, speaker_) {
  auto callerLine = std::make_unique<CallerLine>(line, charset);
  callerLine_ = callerLine.get();
  line_ = std::move(callerLine);
  installHangupSignals();
  if (mode != StartMode::kDropFile) {
    // The sysop plays (or sets up) at the standard descriptors.
    takeSysopTerminal(isSysopTerminal(STDIN_FILENO, STDOUT_FILENO));
  } else if (sysopTerminalBeside(line)) {
    takeSysopTerminal(true);
  }
  lineHolder_ = std::make_unique<LineHolder>(line_.get(), [this](std::string_view text) {
    screen_.writeText(text);
    screen_.writeText("\r\n");
    showScreen();
  });
  wait_ = std::make_unique<PollInputWait>(line_.get(), keyboard_);
  // The shell runs only from a terminal of the sysop's own. In a drop-file
  // run that is a terminal the sysop named, taken here or once the drop
  // file has named the line; a spy's keys never open it.
  const bool shellAvailable = sysopShown_ || (mode == StartMode::kDropFile && watch == SysopWatch::kTerminal);
  DoorDevices devices{*lineHolder_,
                      keyboard_,
                      screen_,
                      ansi_,
                      clock_,
                      *wait_,
                      commandProcessor_,
                      [this] { showScreen(); },
                      [this] {
                        if (sysop_ && sysopShown_) sysop_->giveBack();
                      },
                      [this] {
                        if (sysop_ && sysopShown_) sysop_->takeOver();
                      },
                      ".",
                      shellAvailable};
  terminal_ = std::make_unique<RemoteTerminal>(caller_, config_, std::move(devices));
  terminal_->setIdleLimit(idleSeconds);
  speaker_.setBeforeWait([this] { terminal_->flushOutput(); });
  control_ = std::make_unique<Control>(*this);
  activeSession = this;
}

void DoorSession::followSettledLine(const LineChoice& settled) {
  if (sysop_ || mode_ != StartMode::kDropFile || settled == callerLine_->commandLine()) return;
  // The line the drop file names counts as a "--line=" does: beside it the
  // terminal the sysop named is the sysop's, with the shell.
  if (!sysopTerminalBeside(settled)) return;
  takeSysopTerminal(true);
  showScreen();
}

void DoorSession::askCharset() {
  if (!callerLine_->charsetUnknown()) return;
  if (!caller_.ansiCapable || !lineHolder_->lineOpen()) {
    // A terminal without ANSI never answers, and would show the question.
    callerLine_->charsetAnswered(false, {});
    return;
  }
  // The sysop's keys wait for the key wait: only the line and a hang-up
  // end this wait early.
  NoKeyboard noKeys;
  PollInputWait wait(line_.get(), noKeys);
  const CharsetAnswer answer = probeCharset(*line_, clock_, wait);
  callerLine_->charsetAnswered(answer.utf8, answer.typed);
  screen_.writeText(answer.utf8 ? "The caller's terminal speaks UTF-8.\r\n"
                                : "The caller's terminal speaks code page 437.\r\n");
  showScreen();
}

void DoorSession::offerSpy() {
  if (sysop_ || mode_ != StartMode::kDropFile || caller_.localMode) return;
  auto spy = std::make_unique<SpyPort>(screen_);
  std::string why;
  if (!spy->open(why)) {
    screen_.writeText(why + "\r\n");
    return;
  }
  spy_ = std::move(spy);
  removeAtDeadline(kSpySocketName);
  keyboard_.plug(spy_.get());
  // A spy is no terminal of the sysop's own: the shell is not for it.
  terminal_->refuseShell([this] { spy_->notice(kSpyNoShell); });
}

DoorLineControl& DoorSession::lineControl() { return *control_; }

bool DoorSession::callerLineClosed() { return !caller_.localMode && lineHolder_->lineOpen() && line_->carrierLost(); }

void DoorSession::takeSysopTerminal(bool shown) {
  sysop_ = std::make_unique<SysopTerminal>(STDIN_FILENO, STDOUT_FILENO);
  sysopShown_ = shown;
  if (sysopShown_) sysop_->takeOver();
  keyboard_.plug(sysop_.get());
}

DoorSession::~DoorSession() {
  close();
  if (activeSession == this) activeSession = nullptr;
}

void DoorSession::close() {
  if (closed_) return;
  closed_ = true;
  terminal_->beginClosing();
  if (!caller_.localMode) terminal_->flushOutput();
  lineHolder_->closeLine();
  showScreen();
  if (sysop_) sysop_->giveBack();
  if (spy_) {
    spy_->close();
    removeAtDeadline(nullptr);
  }
}

void DoorSession::showScreen() {
  if (sysop_ && sysopShown_) sysop_->show(screen_);
  if (spy_) spy_->show();
}

LocalTeletype::LineReader DoorSession::localLineReader() {
  if (!sysop_) return {};
  return [this] { return readLocalLine(); };
}

LocalTeletype::Mirror DoorSession::localMirror() {
  // None when the local screen is kept in memory only.
  if (!sysop_ || !sysopShown_) return {};
  return [this](std::string_view) { showScreen(); };
}

std::optional<std::string> DoorSession::readLocalLine() {
  SysopTerminal& keyboard = *sysop_;
  std::string line;
  for (;;) {
    showScreen();
    while (!keyboard.keyPressed()) {
      if (keyboard.closed() || hangupSignalled()) {
        if (line.empty()) return std::nullopt;
        break;
      }
      wait_->waitForInput(false, -1);
    }
    if (!keyboard.keyPressed()) break;
    const int key = keyboard.readKey();
    if (key == 13) break;
    if (key == 0) {
      if (keyboard.keyPressed()) keyboard.readKey();  // an extended key has no place in a line
    } else if (key == 8) {
      if (!line.empty()) {
        line.pop_back();
        screen_.writeText("\b \b");
      }
    } else if (key >= 32) {
      line += static_cast<char>(key);
      screen_.writeChar(static_cast<std::uint8_t>(key));
    }
  }
  // The local teletype writes the line itself: take the echo off again.
  for (std::size_t i = 0; i < line.size(); ++i) screen_.writeChar(8);
  screen_.clearToEndOfLine();
  return line;
}

}  // namespace realm
