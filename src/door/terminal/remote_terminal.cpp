#include "door/terminal/remote_terminal.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "door/common/door_text.hpp"
#include "platform/ansi_colour.hpp"
#include "platform/regular_file.hpp"
#include "platform/runtime_error.hpp"

namespace realm {

namespace {

// File-name suffix of each graphics level 1..4.
constexpr const char* kVariantSuffix[5] = {"", "", "G", "C", "M"};

constexpr char kCtrlA = 1;
constexpr char kCtrlC = 3;
constexpr char kCtrlK = 11;
constexpr char kCtrlN = 14;
constexpr char kCtrlS = 19;
constexpr char kEscape = 27;
constexpr char kCtrlZ = 26;

// Reads a text file a character at a time.
class TextFile {
 public:
  explicit TextFile(const std::filesystem::path& path) : path_(path), file_(openForReading(path)) {}
  ~TextFile() {
    if (file_) std::fclose(file_);
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  bool isOpen() const { return file_ != nullptr; }

  // Never waits on a FIFO, and only a regular file opens.
  static std::FILE* openForReading(const std::filesystem::path& path) {
    const int fd = openRegularFile(path);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return file;
  }

  // The next character; none at the end. Ctrl-Z ends a text file, as on
  // DOS. A failing read stops the program like any unreadable file.
  std::optional<char> next() {
    if (ended_) return std::nullopt;
    const int c = std::fgetc(file_);
    if (c == EOF) {
      if (std::ferror(file_)) throw RuntimeError(errno ? errno : EIO, path_.filename().string());
      ended_ = true;
      return std::nullopt;
    }
    if (c == kCtrlZ) {
      ended_ = true;
      return std::nullopt;
    }
    return static_cast<char>(c);
  }
  bool atEnd() {
    if (ended_) return true;
    const int c = std::fgetc(file_);
    if (c == EOF || c == kCtrlZ) {
      if (c == EOF && std::ferror(file_)) throw RuntimeError(errno ? errno : EIO, path_.filename().string());
      ended_ = true;
      return true;
    }
    std::ungetc(c, file_);
    return false;
  }

 private:
  std::filesystem::path path_;
  std::FILE* file_;
  bool ended_ = false;
};

}  // namespace

void PollInputWait::waitForInput(bool lineToo, int timeoutMs) {
  // A line that has lost its descriptor is a caller who has gone: waiting
  // for it would never end.
  if (lineToo && line_ && line_->waitDescriptor() < 0) return;
  pollfd descriptors[3];
  nfds_t count = 0;
  if (lineToo && line_) descriptors[count++] = {line_->waitDescriptor(), POLLIN, 0};
  if (keyboard_.waitDescriptor() >= 0) descriptors[count++] = {keyboard_.waitDescriptor(), POLLIN, 0};
  if (hangupDescriptor() >= 0) descriptors[count++] = {hangupDescriptor(), POLLIN, 0};
  // Nothing to wait on and no limit would never return; look again each second.
  if (count == 0 && timeoutMs < 0) timeoutMs = 1000;
  poll(descriptors, count, timeoutMs);
}

RemoteTerminal::RemoteTerminal(DoorCaller& caller, const DoorConfig& config, DoorDevices devices)
    : caller_(caller), config_(config), devices_(std::move(devices)) {
  takeScreenColours();
  lastKeyMs_ = devices_.clock.monotonicMs();
  if (Line* line = devices_.link.line())
    line->setStallCheck([this](long long stalledMs) { return givesUpStalledOutput(stalledMs); });
}

// --- Output -----------------------------------------------------------------

void RemoteTerminal::sendRemote(std::string_view bytes) {
  if (remote() && devices_.link.line()) devices_.link.line()->send(bytes);
}

void RemoteTerminal::writeLocal(std::string_view text) {
  if (ansiLocal_) {
    devices_.ansi.putText(text);
  } else {
    devices_.screen.writeText(text);
  }
}

void RemoteTerminal::writeLocalLine(std::string_view text) {
  devices_.screen.writeText(text);
  devices_.screen.writeText("\r\n");
}

void RemoteTerminal::flushOutput() {
  if (remote() && devices_.link.line()) devices_.link.line()->flush();
  if (devices_.showScreen) devices_.showScreen();
}

void RemoteTerminal::sendText(std::string_view text) {
  sendRemote(text);
  writeLocal(text);
}

void RemoteTerminal::sendLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  sendRemote(line);
  writeLocal(line);
  if (++lineCount_ >= 24) {
    lineCount_ = 1;
    if (pagingOn_) morePrompt();
  }
}

void RemoteTerminal::morePrompt() {
  sendText(kMorePrompt);
  getKey();
  sendText("\b\b\b\b\b\b");
  // The caller's next output overwrites the prompt; the local screen
  // blanks it at once.
  writeLocal("      \b\b\b\b\b\b");
}

void RemoteTerminal::clearScreens() {
  // Mended: a form feed alone clears the screen of code page 437 terminals
  // only; xterm, tmux, PuTTY and most telnet clients take it as a line feed,
  // so every screen was drawn over the last. An ANSI caller also gets the
  // ANSI clear and home, after the form feed, so that the cursor ends at the
  // top left whichever of the two the terminal obeys.
  sendRemote(caller_.ansiCapable ? "\f\x1b[2J\x1b[H" : "\f");
  devices_.screen.clearWindow();
  lineCount_ = 1;
}

void RemoteTerminal::startOutput() {
  // The start-up has given the local screen the configured colours by now;
  // for a caller without ANSI nothing else would make them the current ones,
  // and the status line would put back light grey on black.
  takeScreenColours();
  pagingOn_ = true;
  lineCount_ = 1;
  pushedBackKey_.reset();
  lastKeyMs_ = devices_.clock.monotonicMs();
  idleWarned_ = false;
}

void RemoteTerminal::setForeground(int colour) {
  if (!caller_.ansiCapable || colour < 0 || colour > 15) return;
  setLocalForeground(colour);
  sendRemote(ansiForeground(colour));
}

void RemoteTerminal::setBackground(int colour) {
  if (!caller_.ansiCapable || colour < 0 || colour > 15) return;
  if (colour >= 8) colour -= 8;
  setLocalBackground(colour);
  sendRemote(ansiBackground(colour));
}

void RemoteTerminal::setLocalForeground(int colour) {
  if (config_.colourDisplay) devices_.screen.setForeground(colour);
  localForeground_ = colour;
}

void RemoteTerminal::setLocalBackground(int colour) {
  if (config_.colourDisplay) devices_.screen.setBackground(colour);
  localBackground_ = colour;
}

void RemoteTerminal::takeScreenColours() {
  const LocalScreen& screen = devices_.screen;
  localForeground_ = screen.foreground() + (screen.blinking() ? 16 : 0);
  localBackground_ = screen.background();
}

// --- Input ------------------------------------------------------------------

std::optional<char> RemoteTerminal::receiveRemote() {
  if (remoteAhead_) {
    std::optional<char> c = remoteAhead_;
    remoteAhead_.reset();
    return c;
  }
  Line* line = devices_.link.line();
  if (!line) return std::nullopt;
  for (;;) {
    std::optional<char> c = line->receive();
    if (!c) return std::nullopt;
    // Enter sent as CR LF or CR NUL is one key.
    if (!folder_.keep(*c)) continue;
    // Mended: DEL from today's terminals is the backspace it means.
    if (*c == 127) return char{8};
    return c;
  }
}

// Only a byte that makes a key counts: the line feed or NUL behind a
// carriage return waits on the line too, but nothing would come of it.
bool RemoteTerminal::remoteKeyWaiting() {
  if (remoteAhead_) return true;
  Line* line = devices_.link.line();
  if (!line || !line->dataReady()) return false;
  remoteAhead_ = receiveRemote();
  return remoteAhead_.has_value();
}

bool RemoteTerminal::keyWaiting() {
  if (remote() && remoteKeyWaiting()) return true;
  return devices_.keyboard.keyPressed();
}

bool RemoteTerminal::takeLocalKey(std::optional<char>& key) {
  Keyboard& keyboard = devices_.keyboard;
  if (!keyboard.keyPressed()) return false;
  int code = keyboard.readKey();
  if (code == 0) {
    if (!keyboard.keyPressed()) return true;  // a 0 alone is no key
    const int scan = keyboard.readKey();
    switch (scan) {
      case 23: showSystemInfo(); return true;   // Alt-I
      case 46: chatMode(); return true;         // Alt-C
      case 72: caller_.timeCredit = static_cast<std::int16_t>(caller_.timeCredit + 2); return true;  // up
      case 80: caller_.timeCredit = static_cast<std::int16_t>(caller_.timeCredit - 2); return true;  // down
      case 32:                                  // Alt-D
        if (!devices_.shellAvailable) return true;
        sendLine("");
        sendLine(kSysopStandBy);
        dosShell();
        return true;
      case 35:                                  // Alt-H
        sendLine("");
        sendLine(kSysopStandBy);
        showHelpPanel();
        return true;
      default: code = scan; break;              // F1 is ";", the left arrow "K"
    }
  } else if (code == 127) {
    code = 8;
  }
  key = static_cast<char>(code);
  return true;
}

bool RemoteTerminal::callerGone() {
  if (devices_.wait.hangup()) return true;
  if (remote()) return !devices_.link.line() || devices_.link.line()->carrierLost();
  // Mended: with nobody left at the keyboard of a local visit the wait
  // could never end; it ends as a lost caller does.
  return devices_.keyboard.closed() && !devices_.keyboard.keyPressed();
}

void RemoteTerminal::endIfCallerGone() {
  if (callerGone()) carrierDropped();
}

char RemoteTerminal::waitKey() {
  lastKeyRemote_ = false;
  bool firstPass = true;
  long long nextStatus = 0;
  for (;;) {
    endIfCallerGone();

    std::optional<char> key;
    // Mended: a key typed at the local keyboard no longer throws away a
    // caller's key read in the same pass; the caller's key waits on the
    // line for the next pass.
    if (takeLocalKey(key)) {
      lastKeyRemote_ = false;
    } else if (remote()) {
      key = receiveRemote();
      if (key) lastKeyRemote_ = true;
    }

    const long long now = devices_.clock.monotonicMs();
    if (config_.statusLine && (firstPass || now >= nextStatus)) {
      updateStatusLine();
      nextStatus = now + 1000;
    }
    firstPass = false;
    if (key) {
      lastKeyMs_ = now;
      idleWarned_ = false;
      return *key;
    }
    checkIdle(now);

    flushOutput();
    if (!keyWaiting()) {
      // Mended: the carrier could go between the test at the top and this
      // wait (found by the look for a key just above, or by the flush), and
      // with no status line the wait had no limit: a caller who hung up at
      // that moment held the door for ever. The loss ends the visit now.
      endIfCallerGone();
      devices_.wait.waitForInput(remote(), msUntilDue(devices_.clock.monotonicMs(), nextStatus));
    }
  }
}

char RemoteTerminal::getKey() {
  for (;;) {
    std::optional<char> result;
    if (pushedBackKey_) {
      result = pushedBackKey_;
      pushedBackKey_.reset();
    } else {
      char k = waitKey();
      // Intended: Ctrl-N is turned into Ctrl-A and so never returned, from
      // either keyboard.
      if (k == kCtrlN) k = kCtrlA;
      flushOutput();
      devices_.clock.delay(20);
      if (k == kEscape && keyWaiting()) {
        const char k2 = waitKey();
        if (k2 == '[') {
          char k3 = waitKey();
          if (k3 >= '1' && k3 <= '9' && keyWaiting()) k3 = waitKey();
          switch (k3) {
            case 'A': result = kKeyUp; break;
            case 'B': result = kKeyDown; break;
            case 'C': result = kKeyRight; break;
            case 'D': result = kKeyLeft; break;
            default: break;  // the whole sequence is swallowed
          }
        } else {
          result = kEscape;
          pushedBackKey_ = k2;
        }
      } else {
        result = k;
      }
    }
    if (result && *result != kCtrlA && *result != 0) return *result;
  }
}

// --- Files ------------------------------------------------------------------

bool RemoteTerminal::fileExists(const std::filesystem::path& name) const {
  // Mended: a FIFO in place of a help file held the door in open() for
  // ever; only a regular file exists.
  const int fd = openRegularFile(devices_.directory / name);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void RemoteTerminal::showFile(std::string_view baseName) {
  const bool savedPaging = pagingOn_;
  const bool savedAnsiLocal = ansiLocal_;
  pagingOn_ = false;
  ansiLocal_ = true;
  auto restore = [&] {
    pagingOn_ = savedPaging;
    ansiLocal_ = savedAnsiLocal;
  };

  bool nonStop = false;
  bool stop = false;
  int pageLine = 1;
  std::optional<char> previous;
  // The caller's last key during the display, looked at on every pass: a
  // Ctrl-S holds the display until the next key.
  // Intended: a Ctrl-S given as that key is remembered in its turn and holds
  // the display again one character later, as often as it is given.
  std::optional<char> remembered;

  std::string chosen = "ERROR";
  for (int level = std::min<int>(caller_.graphicsLevel, 4); level >= 1; --level) {
    std::string candidate = std::string(baseName) + kVariantSuffix[level];
    if (fileExists(candidate)) {
      chosen = candidate;
      // The "G" and "C" variants are never paused.
      if (level == 2 || level == 3) nonStop = true;
      break;
    }
  }

  TextFile file(devices_.directory / chosen);
  if (!file.isOpen() || !fileExists(chosen)) {
    sendLine("File " + std::string(baseName) + " missing - please inform sysop");
    restore();
    return;
  }

  while (!stop && !file.atEnd()) {
    if (previous == '\n') ++pageLine;
    if (pageLine == 24 && !nonStop) {
      pageLine = 1;
      sendText(kFilePausePrompt);
      const char k = getKey();
      for (int i = 0; i < LocalScreen::kColumns && devices_.screen.cursorColumn() > 1; ++i) sendText("\b \b");
      devices_.screen.clearToEndOfLine();
      if (k == 'S' || k == 's') stop = true;
      if (k == 'N' || k == 'n') nonStop = true;
    }
    std::optional<char> c = file.next();
    if (!c) break;
    previous = c;
    bool skip = false;
    if (devices_.screen.cursorColumn() == 1 && *c == '@') {
      std::string digits;
      for (int i = 0; i < 3; ++i) {
        std::optional<char> d = file.next();
        if (!d) break;
        digits += *d;
      }
      const long level = textValue(digits, -32768, 32767);
      if (level > caller_.accessLevel) {
        while (std::optional<char> dropped = file.next()) {
          if (*dropped == '\n') {
            previous = dropped;  // the hidden line still counts toward the page
            break;
          }
        }
      }
      skip = true;
    }
    if (keyWaiting()) remembered = getKey();
    if (remembered == kCtrlS) remembered = getKey();
    if (remembered == kCtrlK || remembered == kCtrlC) {
      restore();
      return;
    }
    if (!skip) sendText(std::string_view(&*c, 1));
  }
  restore();
}

}  // namespace realm
