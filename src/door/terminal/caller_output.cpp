#include "door/terminal/caller_output.hpp"

#include <string>

#include "door/terminal/terminal_texts.hpp"
#include "platform/line/ansi_colour.hpp"

namespace realm {

CallerOutput::CallerOutput(const DoorCaller& caller, const DoorConfig& config, DoorDevices& devices)
    : caller_(caller), config_(config), devices_(devices) {
  takeScreenColours();
}

void CallerOutput::sendRemote(std::string_view bytes) {
  if (remote() && devices_.lineHolder.line()) devices_.lineHolder.line()->send(bytes);
}

void CallerOutput::writeLocal(std::string_view text) {
  if (ansiLocal_) {
    devices_.ansi.putText(text);
  } else {
    devices_.screen.writeText(text);
  }
}

void CallerOutput::writeLocalLine(std::string_view text) {
  devices_.screen.writeText(text);
  devices_.screen.writeText("\r\n");
}

void CallerOutput::flush() {
  if (remote() && devices_.lineHolder.line()) devices_.lineHolder.line()->flush();
  if (devices_.showScreen) devices_.showScreen();
}

void CallerOutput::sendText(std::string_view text) {
  sendRemote(text);
  writeLocal(text);
}

void CallerOutput::sendLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  sendRemote(line);
  writeLocal(line);
  if (++lineCount_ >= 24) {
    lineCount_ = 1;
    if (pagingOn_) morePrompt();
  }
}

void CallerOutput::morePrompt() {
  sendText(kMorePrompt);
  pageKey_();
  sendText("\b\b\b\b\b\b");
  // The caller's next output overwrites the prompt; the local screen
  // blanks it at once.
  writeLocal("      \b\b\b\b\b\b");
}

void CallerOutput::clearScreens() {
  // Linux: a form feed alone clears the screen of code page 437 terminals
  // only; xterm, tmux, PuTTY and most telnet clients take it as a line feed,
  // so every screen was drawn over the last. An ANSI caller also gets the
  // ANSI clear and home, after the form feed, so that the cursor ends at the
  // top left whichever of the two the terminal obeys.
  sendRemote(caller_.ansiCapable ? "\f\x1b[2J\x1b[H" : "\f");
  devices_.screen.clearWindow();
  lineCount_ = 1;
}

void CallerOutput::start() {
  // The start-up has given the local screen the configured colours by now;
  // for a caller without ANSI nothing else would make them the current ones,
  // and the status line would put back light grey on black.
  takeScreenColours();
  pagingOn_ = true;
  lineCount_ = 1;
}

void CallerOutput::setForeground(int colour) {
  if (!caller_.ansiCapable || colour < 0 || colour > 15) return;
  setLocalForeground(colour);
  sendRemote(ansiForeground(colour));
}

void CallerOutput::setBackground(int colour) {
  if (!caller_.ansiCapable || colour < 0 || colour > 15) return;
  if (colour >= 8) colour -= 8;
  setLocalBackground(colour);
  sendRemote(ansiBackground(colour));
}

void CallerOutput::setLocalForeground(int colour) {
  if (config_.colourDisplay) devices_.screen.setForeground(colour);
  localForeground_ = colour;
}

void CallerOutput::setLocalBackground(int colour) {
  if (config_.colourDisplay) devices_.screen.setBackground(colour);
  localBackground_ = colour;
}

void CallerOutput::takeScreenColours() {
  const LocalScreen& screen = devices_.screen;
  localForeground_ = screen.foreground() + (screen.blinking() ? 16 : 0);
  localBackground_ = screen.background();
}

}  // namespace realm
