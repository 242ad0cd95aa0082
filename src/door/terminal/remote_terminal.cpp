#include "door/terminal/remote_terminal.hpp"

#include "door/terminal/control_keys.hpp"

namespace realm {

RemoteTerminal::RemoteTerminal(DoorCaller& caller, const DoorConfig& config, DoorDevices devices)
    : caller_(caller),
      devices_(std::move(devices)),
      output_(caller, config, devices_),
      input_(caller, devices_),
      time_(caller, config, devices_, output_),
      wait_(caller, config, devices_, input_, output_, time_),
      desk_(caller, config, devices_, output_, time_, wait_),
      files_(caller, devices_, output_, input_),
      hotKeyAction_([this](HotKey key) { desk_.hotKey(key, *this); }) {
  // The game's keys need every part: handed on now that all are made.
  output_.setPageKey([this] { return getKey(); });
  if (Line* line = devices_.lineHolder.line())
    line->setStallCheck([this](long long stalledMs) { return wait_.givesUpStalledOutput(stalledMs); });
}

void RemoteTerminal::startOutput() {
  output_.start();
  decoder_ = CallerKeyDecoder();
  wait_.restartIdle();
}

// Keys come out of the decoder; bytes go in from the key wait. The first
// byte of every key is followed by the 20 ms pause, output flushed first;
// the rest of a sequence is read at once. An ESC (or ESC O) with nothing
// waiting behind it after the pause is a key as it stands.
//
// Only a key the game gets is the caller's activity: bytes that make none
// (a terminal's report, a sequence of no key, a Ctrl-A or Ctrl-N, which are
// swallowed) never put the inactivity limit off, however many come.
char RemoteTerminal::getKey() {
  for (bool fed = false;; fed = true) {
    while (decoder_.keyWaiting()) {
      const char key = decoder_.nextKey();
      if (key == kCtrlA || key == 0) continue;
      wait_.keyTaken();
      return key;
    }
    if (fed) wait_.checkIdle();
    const bool firstByte = !decoder_.inSequence();
    char byte = wait_.waitKey(hotKeyAction_);
    if (firstByte) {
      // Intended: Ctrl-N is turned into Ctrl-A and so never returned, from
      // either keyboard.
      if (byte == kCtrlN) byte = kCtrlA;
      output_.flush();
      devices_.clock.delay(20);
    }
    decoder_.feed(byte);
    if (decoder_.waitsForBurst() && !input_.keyWaiting()) decoder_.endOfBurst();
  }
}

}  // namespace realm
