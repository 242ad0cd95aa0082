#pragma once

// The local keyboard: stands in for the BIOS keyboard service. Keys are
// bytes; an extended key (arrow, function key, Alt-letter) is a 0 followed
// by its scan code.

namespace realm {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // A key code waits (BIOS keyboard status).
  virtual bool keyPressed() = 0;
  // The next key code; only called when keyPressed() (BIOS read key).
  virtual int readKey() = 0;
  // The descriptor poll() waits on for keys; -1 for none.
  virtual int waitDescriptor() const { return -1; }
  // True once the keyboard can give no more keys (its input has ended).
  virtual bool closed() const { return false; }
  // The wait on waitDescriptor() has returned. A keyboard whose descriptor
  // is also ready for what is no key yet (a new connection) looks at it
  // here, once a wait, rather than on every keyPressed().
  virtual void afterWait() {}
};

// A machine without a local keyboard: no key ever waits, and none ever will.
class NoKeyboard final : public Keyboard {
 public:
  bool keyPressed() override { return false; }
  int readKey() override { return 0; }
  bool closed() const override { return true; }
};

// A keyboard chosen once the door knows who plays where: forwards to the
// keyboard plugged in, and is a machine without one until then.
class KeyboardSlot final : public Keyboard {
 public:
  void plug(Keyboard* keyboard) { keyboard_ = keyboard; }
  bool keyPressed() override { return keyboard_ && keyboard_->keyPressed(); }
  int readKey() override { return keyboard_ ? keyboard_->readKey() : 0; }
  int waitDescriptor() const override { return keyboard_ ? keyboard_->waitDescriptor() : -1; }
  bool closed() const override { return !keyboard_ || keyboard_->closed(); }
  void afterWait() override {
    if (keyboard_) keyboard_->afterWait();
  }

 private:
  Keyboard* keyboard_ = nullptr;
};

}  // namespace realm
