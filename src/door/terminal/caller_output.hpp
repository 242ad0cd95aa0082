#pragma once
#include <functional>
#include <string_view>

#include "door/common/door_caller.hpp"
#include "door/config/door_config.hpp"
#include "door/terminal/door_devices.hpp"

// The terminal's output: everything shown goes to the caller over the line
// and to the sysop's local screen, with the line count that pages it
// ("<More>" after 23 lines), the colours of both ends and the clear.

namespace realm {

class CallerOutput {
 public:
  CallerOutput(const DoorCaller& caller, const DoorConfig& config, DoorDevices& devices);
  // `pageKey` waits for the key that ends a "<More>": the whole terminal's,
  // given once all its parts are made.
  void setPageKey(std::function<char()> pageKey) { pageKey_ = std::move(pageKey); }

  // Text to both ends; no line end, no line counting.
  void sendText(std::string_view text);
  // The same with CR LF added, counted; "<More>" after 23 lines when paging.
  void sendLine(std::string_view text);
  void morePrompt();
  // Clears both screens and restarts the line count.
  void clearScreens();
  // Paging on, line count 1; the local screen's colours become the current
  // local colours.
  void start();
  // Sends what is queued for the caller and brings the sysop's view up to
  // date: before every wait and delay, and at the end.
  void flush();
  // A line on the local screen only.
  void writeLocalLine(std::string_view text);
  // Bytes for the caller only (nothing in local mode).
  void sendRemote(std::string_view bytes);

  // Colours 0..15 for both ends (nothing for a caller without ANSI).
  void setForeground(int colour);
  void setBackground(int colour);
  void setLocalForeground(int colour);
  void setLocalBackground(int colour);
  int localForeground() const { return localForeground_; }
  int localBackground() const { return localBackground_; }

  int lineCount() const { return lineCount_; }
  bool pagingOn() const { return pagingOn_; }
  void setPagingOn(bool on) { pagingOn_ = on; }
  // The local copy goes through the ANSI display (text files) or straight
  // to the screen.
  bool ansiLocal() const { return ansiLocal_; }
  void setAnsiLocal(bool on) { ansiLocal_ = on; }

 private:
  bool remote() const { return !caller_.localMode; }
  void writeLocal(std::string_view text);
  // The local screen's colours, as the current local colours.
  void takeScreenColours();

  const DoorCaller& caller_;
  const DoorConfig& config_;
  DoorDevices& devices_;
  std::function<char()> pageKey_;
  int lineCount_ = 1;
  bool pagingOn_ = true;
  bool ansiLocal_ = false;
  int localForeground_ = 7;
  int localBackground_ = 0;
};

}  // namespace realm
