#pragma once
#include <deque>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ansi/ansi_display.hpp"
#include "door/common/door_caller.hpp"
#include "door/config/door_config.hpp"
#include "door/line/line_holder.hpp"
#include "door/terminal/remote_terminal.hpp"
#include "platform/pc/command_processor.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/line/line.hpp"
#include "platform/pc/local_screen.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/pc/speaker.hpp"
#include "support/fakes.hpp"
#include "support/fixture.hpp"

namespace realm::testing {

// A caller's line in memory: bytes the caller has typed wait in `incoming`,
// everything flushed to the caller lands in `sent` (what is queued but not
// yet flushed stays in `queued`).
class FakeLine final : public Line {
 public:
  std::string incoming;
  std::string queued;
  std::string sent;
  bool carrier = true;
  bool openSucceeds = true;
  std::vector<std::string> calls;  // "open", "speed 2400", "cts on", "flush", "close"
  std::function<void()> onDataReady;  // runs at every look for a waiting byte
  StallCheck stallCheck;              // as the terminal installed it
  bool undelivered = false;           // what was flushed has not reached the caller

  bool open() override {
    calls.push_back("open");
    return openSucceeds;
  }
  void setSpeed(int bitsPerSecond) override { calls.push_back("speed " + std::to_string(bitsPerSecond)); }
  void setHardwareFlowControl(bool on) override { calls.push_back(on ? "cts on" : "cts off"); }
  void send(std::string_view bytes) override { queued += bytes; }
  bool dataReady() override {
    if (onDataReady) onDataReady();
    return !incoming.empty();
  }
  std::optional<char> receive() override {
    if (incoming.empty()) return std::nullopt;
    char c = incoming.front();
    incoming.erase(0, 1);
    return c;
  }
  bool carrierLost() override { return !carrier; }
  void flush() override {
    sent += queued;
    queued.clear();
    if (calls.empty() || calls.back() != "flush") calls.push_back("flush");
  }
  void close() override { calls.push_back("close"); }
  int waitDescriptor() const override { return -1; }
  void setStallCheck(StallCheck check) override { stallCheck = std::move(check); }
  bool outputPending() override { return undelivered || !queued.empty(); }
  // Everything sent, flushed or not.
  std::string all() const { return sent + queued; }
};

// The local keyboard: PC key codes typed in advance.
class FakeKeyboard final : public Keyboard {
 public:
  std::deque<int> codes;
  bool gone = false;
  bool keyPressed() override { return !codes.empty(); }
  int readKey() override {
    int code = codes.front();
    codes.pop_front();
    return code;
  }
  bool closed() const override { return gone; }
  void type(std::string_view keys) {
    for (char c : keys) codes.push_back(static_cast<unsigned char>(c));
  }
  void extended(int scan) {
    codes.push_back(0);
    codes.push_back(scan);
  }
};

// Thrown when the terminal waits once more than the test planned.
struct WaitExhausted : std::runtime_error {
  WaitExhausted() : std::runtime_error("the door waited for input the test never sends") {}
};

// The key wait's sleep: each wait runs the next planned step (time passing,
// a key arriving); with no step left the test fails loudly.
class ScriptedWait final : public InputWait {
 public:
  std::deque<std::function<void()>> steps;
  std::vector<int> timeouts;  // the limit of each wait, -1 for none
  bool hungUp = false;
  void waitForInput(bool /*lineToo*/, int timeoutMs) override {
    timeouts.push_back(timeoutMs);
    if (steps.empty()) throw WaitExhausted();
    auto step = std::move(steps.front());
    steps.pop_front();
    step();
  }
  bool hangup() override { return hungUp; }
};

class FakeCommandProcessor final : public CommandProcessor {
 public:
  std::function<void()> onRun;
  int runs = 0;
  void run() override {
    ++runs;
    if (onRun) onRun();
  }
};

// The exit code the terminal ended the program with; -1 when it returned.
template <typename F>
int exitCode(F&& action) {
  try {
    action();
  } catch (const ProgramExit& end) {
    return end.code();
  }
  return -1;
}

// Moves a fake clock on: the time of day and the monotonic count together.
inline void advance(FakeClock& clock, long long milliseconds) {
  clock.monotonic += milliseconds;
  long long total = ((clock.time.hour * 60LL + clock.time.minute) * 60 + clock.time.second) * 1000 +
                    clock.time.hundredths * 10 + milliseconds;
  total %= 24LL * 3600 * 1000;
  clock.time.hundredths = static_cast<int>(total % 1000 / 10);
  total /= 1000;
  clock.time.second = static_cast<int>(total % 60);
  clock.time.minute = static_cast<int>(total / 60 % 60);
  clock.time.hour = static_cast<int>(total / 3600);
}

// A remote terminal on fakes: an ANSI caller of access level 50 on the
// line, visit started at 12:00:00 with 60 minutes, status line off unless
// a test turns it on, no inactivity limit. Files are looked for in `dir`.
// `shellAvailable` false: the keyboard is no terminal of the sysop's own.
struct DoorRig {
  explicit DoorRig(bool shellAvailable = true) : shellAvailable(shellAvailable) {}
  bool shellAvailable;
  FakeClock clock;
  FakeLine line;
  FakeKeyboard keyboard;
  LocalScreen screen;
  RecordingSpeaker speaker;
  ansi::AnsiDisplay ansi{screen, speaker};
  ScriptedWait wait;
  FakeCommandProcessor shell;
  std::vector<std::string> localMessages;
  LineHolder lineHolder{&line, [this](std::string_view text) {
                    localMessages.emplace_back(text);
                    screen.writeText(text);
                    screen.writeText("\r\n");
                  }};
  TempDir dir;
  DoorCaller caller = [] {
    DoorCaller c;
    c.firstName = "MARY";
    c.lastName = "JONES";
    c.baudRate = 2400;
    c.comPort = 1;
    c.timeAllowed = 60;
    c.graphicsLevel = 3;
    c.accessLevel = 50;
    c.nodeNumber = 1;
    c.ansiCapable = true;
    c.visitStart = TimeOfDay{12, 0, 0, 0};
    return c;
  }();
  DoorConfig config = [] {
    DoorConfig c;
    c.statusLine = false;
    return c;
  }();
  int sysopReleases = 0;
  int sysopRetakes = 0;
  RemoteTerminal terminal{caller, config,
                          DoorDevices{lineHolder, keyboard, screen, ansi, clock, wait, shell, {},
                                      [this] { ++sysopReleases; }, [this] { ++sysopRetakes; }, dir.path(),
                                      shellAvailable}};

  // Plans one wait in which the caller's bytes arrive.
  void callerTypesLater(std::string bytes) {
    wait.steps.push_back([this, bytes] { line.incoming += bytes; });
  }
  // Plans one wait in which time passes.
  void timePasses(long long milliseconds) {
    wait.steps.push_back([this, milliseconds] { advance(clock, milliseconds); });
  }
  void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
  }
  // The text of a local screen row without trailing blanks.
  std::string row(int r) const {
    std::string text = screen.rowText(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

}  // namespace realm::testing
