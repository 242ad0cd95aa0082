#pragma once
#include <termios.h>

#include <string>

#include "platform/pc/keyboard.hpp"
#include "platform/pc/local_screen.hpp"
#include "platform/pc/pc_keys.hpp"
#include "platform/pc/screen_mirror.hpp"

// The sysop's own terminal (the PC's monitor and keyboard): the local
// screen model is mirrored to it, and its keys are decoded into PC keys.
// While taken over it is in raw mode; giveBack() restores the mode it had,
// for the command processor and at the end of the program.

namespace realm {

class SysopTerminal final : public Keyboard {
 public:
  // Keys are read from `input`, the screen is drawn on `output`.
  SysopTerminal(int input, int output) : input_(input), output_(output) {}
  ~SysopTerminal() override { giveBack(); }
  SysopTerminal(const SysopTerminal&) = delete;
  SysopTerminal& operator=(const SysopTerminal&) = delete;

  // Raw mode, and the next show() draws the whole screen.
  void takeOver();
  // The terminal's own mode back, colours reset, cursor shown below the
  // screen. Nothing happens when it is not taken over.
  void giveBack();
  bool takenOver() const { return takenOver_; }

  // Brings the terminal up to date with the model (changed cells only).
  void show(const LocalScreen& screen);

  bool keyPressed() override;
  int readKey() override;
  int waitDescriptor() const override { return closed_ ? -1 : input_; }
  bool closed() const override { return closed_; }

 private:
  void readAvailable(int timeoutMs);
  void write(const std::string& bytes);

  int input_;
  int output_;
  bool takenOver_ = false;
  bool modeSaved_ = false;
  bool closed_ = false;
  termios savedMode_{};
  PcKeyDecoder decoder_;
  ScreenMirror mirror_;
};

// True when both descriptors are terminals, so there is a sysop to see the
// screen and type.
bool isSysopTerminal(int input, int output);

}  // namespace realm
