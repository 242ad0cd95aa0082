#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "console/terminal.hpp"
#include "door/common/door_caller.hpp"
#include "door/config/door_config.hpp"
#include "door/terminal/caller_keys.hpp"
#include "door/terminal/caller_output.hpp"
#include "door/terminal/door_devices.hpp"
#include "door/terminal/file_display.hpp"
#include "door/terminal/key_input.hpp"
#include "door/terminal/key_wait.hpp"
#include "door/terminal/sysop_desk.hpp"
#include "door/terminal/time_limit.hpp"

// The door's two-ended terminal: everything shown goes to the caller over
// the line and to the sysop's local screen; keys come from either side. It
// is made of its parts: the output and its paging (CallerOutput), the keys
// as they arrive (KeyInput) and as the game gets them (CallerKeyDecoder),
// the caller's time and the status line (TimeLimit), the wait for a key
// with the carrier (KeyWait), the sysop's hot keys in that wait (SysopDesk)
// and the text files (FileDisplay). Each part is made from the parts made
// before it; the game's keys, which need them all, are handed to a part
// when it is called (the chat, the text files) or once all are made (the
// "<More>" of the output).

namespace realm {

class RemoteTerminal final : public Terminal {
 public:
  RemoteTerminal(DoorCaller& caller, const DoorConfig& config, DoorDevices devices);
  RemoteTerminal(const RemoteTerminal&) = delete;
  RemoteTerminal& operator=(const RemoteTerminal&) = delete;

  // --- The game's terminal -------------------------------------------------
  void sendText(std::string_view text) override { output_.sendText(text); }
  void sendLine(std::string_view text) override { output_.sendLine(text); }
  void setForeground(int colour) override { output_.setForeground(colour); }
  void clearScreens() override { output_.clearScreens(); }
  char getKey() override;
  void endIfCallerGone() override {
    if (wait_.callerGone()) wait_.carrierDropped();
  }
  void waitAMoment(int milliseconds) override { wait_.pause(milliseconds); }
  void showFile(std::string_view baseName) override { files_.show(baseName, *this); }
  bool showFileIfAny(std::string_view baseName) override { return files_.showIfAny(baseName, *this); }
  std::string firstName() const override { return caller_.firstName; }
  std::string lastName() const override { return caller_.lastName; }

  // --- The parts -------------------------------------------------------------
  CallerOutput& output() { return output_; }
  TimeLimit& timeLimit() { return time_; }
  KeyWait& keyWait() { return wait_; }
  SysopDesk& sysopDesk() { return desk_; }

  // --- The rest of the door's output and input ---------------------------
  void setBackground(int colour) { output_.setBackground(colour); }
  void setLocalForeground(int colour) { output_.setLocalForeground(colour); }
  bool keyWaiting() { return input_.keyWaiting(); }
  char waitKey() { return wait_.waitKey(hotKeyAction_); }
  // Paging on, line count 1, no key held back; the colours of the local
  // screen become the current local colours.
  void startOutput();
  void flushOutput() { output_.flush(); }
  void setIdleLimit(int seconds) { wait_.setIdleLimit(seconds); }
  void beginClosing() { wait_.beginClosing(); }
  void refuseShell(std::function<void()> answer) { desk_.refuseShell(std::move(answer)); }

  // --- State, for the start-up and for tests ------------------------------
  int lineCount() const { return output_.lineCount(); }
  bool pagingOn() const { return output_.pagingOn(); }
  void setPagingOn(bool on) { output_.setPagingOn(on); }
  bool ansiLocal() const { return output_.ansiLocal(); }
  bool lastKeyRemote() const { return wait_.lastKeyRemote(); }
  // Keys decoded and not yet returned, or part of a sequence held back.
  bool keysHeldBack() const { return decoder_.keyWaiting() || decoder_.inSequence(); }
  int localForeground() const { return output_.localForeground(); }

 private:
  DoorCaller& caller_;
  DoorDevices devices_;
  CallerOutput output_;
  KeyInput input_;
  TimeLimit time_;
  KeyWait wait_;
  SysopDesk desk_;
  FileDisplay files_;
  CallerKeyDecoder decoder_;
  // The desk's answer to a hot key, with the game's keys for the chat.
  KeyWait::HotKeyAction hotKeyAction_;
};

}  // namespace realm
