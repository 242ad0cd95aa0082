// Any bytes as the keys of a caller's or a sysop's terminal.
//
// The sysop terminal's decoder (PcKeyDecoder) is a pure state machine: the
// bytes cut into reads anywhere give the same key codes as the bytes in one
// read, every code is a byte, an extended key is a 0 and a scan code, and
// the end of a burst leaves nothing held back.
//
// The remote terminal's key read (cursor keys as ESC [ A..D, Ctrl-N, the
// pushed-back key) runs on an in-memory line; when the caller's bytes are
// used up the wait ends the run. It never returns 0 or Ctrl-A and never
// gives more keys than bytes arrived. In the same run the sysop's keyboard
// may type too (hot keys: system information, help, chat, shell, time) and
// the status line may keep the time, on a clock that moves on at every look.
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "ansi/ansi_display.hpp"
#include "door/common/door_caller.hpp"
#include "door/config/door_config.hpp"
#include "door/line/line_holder.hpp"
#include "door/terminal/remote_terminal.hpp"
#include "fuzz_terminal.hpp"
#include "platform/pc/command_processor.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/line/line.hpp"
#include "platform/pc/local_screen.hpp"
#include "platform/pc/pc_keys.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/pc/speaker.hpp"

using namespace realm;

namespace {

std::vector<int> decodeAll(std::string_view bytes, std::size_t step) {
  PcKeyDecoder decoder;
  for (std::size_t at = 0; at < bytes.size(); at += step) decoder.feed(bytes.substr(at, step));
  std::vector<int> codes(decoder.codes().begin(), decoder.codes().end());
  return codes;
}

void checkDecoder(std::string_view bytes, std::size_t step) {
  const std::vector<int> whole = decodeAll(bytes, bytes.size() + 1);
  if (decodeAll(bytes, step) != whole) std::abort();
  for (int code : whole)
    if (code < 0 || code > 255) std::abort();
  PcKeyDecoder decoder;
  decoder.feed(bytes);
  decoder.endOfBurst();
  if (decoder.pending()) std::abort();
  while (decoder.keyWaiting()) (void)decoder.nextCode();
}

// The caller's line in memory: the fuzz bytes, then silence.
class BytesLine final : public Line {
 public:
  explicit BytesLine(std::string bytes) : bytes_(std::move(bytes)) {}
  bool open() override { return true; }
  void setSpeed(int) override {}
  void send(std::string_view bytes) override { sent_ += bytes.size(); }
  bool dataReady() override { return next_ < bytes_.size(); }
  std::optional<char> receive() override {
    if (next_ >= bytes_.size()) return std::nullopt;
    return bytes_[next_++];
  }
  bool carrierLost() override { return false; }
  void flush() override {}
  void close() override {}
  int waitDescriptor() const override { return -1; }

 private:
  std::string bytes_;
  std::size_t next_ = 0;
  std::size_t sent_ = 0;
};

// The sysop's keys, typed in advance.
class BytesKeyboard final : public Keyboard {
 public:
  std::deque<int> codes;
  bool keyPressed() override { return !codes.empty(); }
  int readKey() override {
    const int code = codes.front();
    codes.pop_front();
    return code;
  }
};

// A clock a second further on at every look, the visit begun at noon.
class MovingClock final : public Clock {
 public:
  CalendarDate today() override { return {2026, 12, 22}; }
  TimeOfDay now() override {
    ++seconds_;
    const long s = 12 * 3600 + seconds_;
    return {static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60), 0};
  }
  void delay(int) override {}
  long long monotonicMs() override { return seconds_ * 1000; }

 private:
  long seconds_ = 0;
};

// The key wait with nothing more to come ends the run.
class EndingWait final : public InputWait {
 public:
  void waitForInput(bool, int) override { throw fuzz::InputEnd{}; }
};

class SilentSpeaker final : public Speaker {
 public:
  void tone(int) override {}
  void silence() override {}
  void delay(int) override {}
};

class NoShell final : public CommandProcessor {
 public:
  void run() override {}
};

// `bytes` come in pairs: where the byte goes (the caller's line or the
// sysop's keyboard) and the byte. With `sysop` false all go to the line.
void checkRemoteKeys(std::string_view bytes, bool sysop, bool statusLine) {
  std::string callerBytes;
  BytesKeyboard keyboard;
  if (sysop) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      if (bytes[i] & 1) keyboard.codes.push_back(static_cast<unsigned char>(bytes[i + 1]));
      else callerBytes += bytes[i + 1];
    }
  } else {
    callerBytes = bytes;
  }
  const std::size_t typed = callerBytes.size() + keyboard.codes.size();
  MovingClock clock;
  BytesLine line(callerBytes);
  LocalScreen screen;
  SilentSpeaker speaker;
  ansi::AnsiDisplay ansi(screen, speaker);
  EndingWait wait;
  NoShell shell;
  LineHolder lineHolder(&line, [&](std::string_view text) { screen.writeText(text); });
  DoorCaller caller;
  caller.firstName = "FUZZ";
  caller.lastName = "CALLER";
  caller.timeAllowed = 60;
  caller.graphicsLevel = 3;
  caller.ansiCapable = true;
  caller.visitStart = TimeOfDay{12, 0, 0, 0};
  DoorConfig config;
  config.statusLine = statusLine;
  RemoteTerminal terminal(caller, config, DoorDevices{lineHolder, keyboard, screen, ansi, clock, wait, shell, {}, {}, {}, "."});
  std::size_t keys = 0;
  try {
    for (;;) {
      const char key = terminal.getKey();
      if (key == 0 || key == 1) std::abort();
      if (++keys > typed + 1) std::abort();
    }
  } catch (const fuzz::InputEnd&) {
  } catch (const ProgramExit& end) {
    // The time limit ends the visit, and with code 0.
    if (end.code() != 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the decoder and where the reads are cut.
  const std::uint8_t choice = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (choice & 1) {
    checkRemoteKeys(bytes, choice & 2, choice & 4);
  } else {
    checkDecoder(bytes, 1 + (choice >> 1) % 7);
  }
  return 0;
}
