#include "door/door_session.hpp"

#include <unistd.h>

#include <cstdlib>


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
  void setPortNumber(int portNumber) override { session_.link_->setPortNumber(portNumber); }
  void openLine(int baudRate) override {
    // The drop file has been read: the caller's own line is known now.
    if (session_.callerLine_->settle(session_.caller_).handleUnusable)
      session_.screen_.writeText("The drop file names a line this door does not have; using standard input and output.\r\n");
    session_.link_->openLine(baudRate);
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

DoorSession::DoorSession(const LineChoice& line, StartMode mode, Clock& clock, bool utf8, int idleSeconds)
    : clock_(clock), speaker_(clock), ansi_(screen_, speaker_) {
  auto callerLine = std::make_unique<CallerLine>(line, utf8);
  callerLine_ = callerLine.get();
  line_ = std::move(callerLine);
  installHangupSignals();
  if (mode != StartMode::kDropFile) {
    // The sysop plays (or sets up) at the standard descriptors.
    takeSysopTerminal(isSysopTerminal(STDIN_FILENO, STDOUT_FILENO));
  } else if (line.kind != LineChoice::Kind::kStandardIo && isSysopTerminal(STDIN_FILENO, STDOUT_FILENO) &&
             !isTheLine(STDIN_FILENO, line) && !isTheLine(STDOUT_FILENO, line)) {
    // A terminal beside a caller on another line is the sysop's; standard
    // input and output a BBS hands over are always the caller's, and so is
    // a terminal that "--line=" names under another number or path.
    takeSysopTerminal(true);
  }
  Keyboard& keyboard = keyboard_;
  link_ = std::make_unique<SerialLink>(line_.get(), [this](std::string_view text) {
    screen_.writeText(text);
    screen_.writeText("\r\n");
    showScreen();
  });
  wait_ = std::make_unique<PollInputWait>(line_.get(), keyboard);
  DoorDevices devices{*link_,
                      keyboard,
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
                      sysopShown_};
  terminal_ = std::make_unique<RemoteTerminal>(caller_, config_, std::move(devices));
  terminal_->setIdleLimit(idleSeconds);
  speaker_.setBeforeWait([this] { terminal_->flushOutput(); });
  control_ = std::make_unique<Control>(*this);
  activeSession = this;
}

DoorLineControl& DoorSession::lineControl() { return *control_; }

bool DoorSession::callerLineClosed() { return !caller_.localMode && link_->fossilActive() && line_->carrierLost(); }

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
  link_->closeFossil();
  showScreen();
  if (sysop_) sysop_->giveBack();
}

void DoorSession::showScreen() {
  if (sysop_ && sysopShown_) sysop_->show(screen_);
}

LocalConsole::LineReader DoorSession::localLineReader() {
  if (!sysop_) return {};
  return [this] { return readLocalLine(); };
}

LocalConsole::Mirror DoorSession::localMirror() {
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
  // The local console writes the line itself: take the echo off again.
  for (std::size_t i = 0; i < line.size(); ++i) screen_.writeChar(8);
  screen_.clearToEndOfLine();
  return line;
}

}  // namespace realm
