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
// gives more keys than bytes arrived.
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "ansi/ansi_display.hpp"
#include "door/door_caller.hpp"
#include "door/door_config.hpp"
#include "door/remote_terminal.hpp"
#include "door/serial_link.hpp"
#include "fuzz_terminal.hpp"
#include "platform/command_processor.hpp"
#include "platform/keyboard.hpp"
#include "platform/line.hpp"
#include "platform/local_screen.hpp"
#include "platform/pc_keys.hpp"
#include "platform/speaker.hpp"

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

void checkRemoteKeys(const std::string& bytes) {
  fuzz::StillClock clock;
  BytesLine line(bytes);
  NoKeyboard keyboard;
  LocalScreen screen;
  SilentSpeaker speaker;
  ansi::AnsiDisplay ansi(screen, speaker);
  EndingWait wait;
  NoShell shell;
  SerialLink link(&line, [&](std::string_view text) { screen.writeText(text); });
  DoorCaller caller;
  caller.firstName = "FUZZ";
  caller.lastName = "CALLER";
  caller.timeAllowed = 60;
  caller.graphicsLevel = 3;
  caller.ansiCapable = true;
  DoorConfig config;
  config.statusLine = false;
  RemoteTerminal terminal(caller, config, DoorDevices{link, keyboard, screen, ansi, clock, wait, shell, {}, {}, {}, "."});
  std::size_t keys = 0;
  try {
    for (;;) {
      const char key = terminal.getKey();
      if (key == 0 || key == 1) std::abort();
      if (++keys > bytes.size() + 1) std::abort();
    }
  } catch (const fuzz::InputEnd&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the decoder and where the reads are cut.
  const std::uint8_t choice = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (choice & 1) {
    checkRemoteKeys(bytes);
  } else {
    checkDecoder(bytes, 1 + (choice >> 1) % 7);
  }
  return 0;
}
