#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/local_screen.hpp"

// The local teletype: the sysop's side of the machine as the door's
// start-up and setup editor use it: text written to the local screen (and
// nowhere else), and lines typed at the local keyboard. The screen is the in-memory model; whoever
// shows it to the sysop, and wherever the typed lines come from, is plugged
// in from outside, so the start-up and the editor run the same under tests.

namespace realm {

class LocalTeletype {
 public:
  // Reads one line typed at the local keyboard, without its line end;
  // empty when the keyboard is gone (end of input).
  using LineReader = std::function<std::optional<std::string>()>;
  // Gets a copy of everything written, as a teletype would show it
  // (text, "\r\n" for a line end, "\f" for a cleared screen).
  using Mirror = std::function<void(std::string_view)>;

  LocalTeletype(LocalScreen& screen, LineReader reader, Mirror mirror = {})
      : screen_(screen), reader_(std::move(reader)), mirror_(std::move(mirror)) {}

  // Text at the cursor, no line end.
  void write(std::string_view text);
  // Text and a line end.
  void writeLine(std::string_view text = {});
  // The line that ends the program: written as writeLine writes it and,
  // when nobody watches the local screen, on standard error too (bells
  // left out), so the BBS's log tells the sysop why the door ended.
  void writeEnd(std::string_view text);
  // Clears the local output window.
  void clear();
  // Local text colours; the colour-display flag of the configuration
  // decides whether the screen shows them.
  void setColourDisplay(bool colour) { colourDisplay_ = colour; }
  void setForeground(int colour);
  void setBackground(int colour);
  int foreground() const { return foreground_; }
  int background() const { return background_; }

  // A line typed at the local keyboard. After the end of input every read
  // gives an empty line and keyboardClosed() is true.
  std::string readLine();
  bool keyboardClosed() const { return closed_; }

  LocalScreen& screen() { return screen_; }
  // Someone sees what is written: a mirror is plugged in.
  bool watched() const { return static_cast<bool>(mirror_); }

 private:
  void mirror(std::string_view text) {
    if (mirror_) mirror_(text);
  }
  LocalScreen& screen_;
  LineReader reader_;
  Mirror mirror_;
  bool colourDisplay_ = true;
  bool closed_ = false;
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace realm
