#pragma once
#include <string>
#include <string_view>

#include "ansi/music.hpp"
#include "platform/pc/local_screen.hpp"
#include "platform/pc/speaker.hpp"

// The local ANSI display: shows on the sysop's local screen what a text
// file written for an ANSI terminal shows the caller. Characters are fed
// one at a time; escape sequences are collected and the subset the door's
// files use is carried out on the local screen (colours, clears, cursor
// moves, save and restore of the cursor), and music sequences (ESC [ ...
// Ctrl-N) are played on the speaker. Nothing is sent to the caller.
//
// Use from the door's file display: one AnsiDisplay for the whole run,
// bound to the local screen and the speaker; ansiInit() once at start-up;
// then putChar() for every character of a shown file that is meant for the
// local screen. The state is kept between calls and between files, so a
// sequence may be split anywhere.
//
//   LocalScreen screen;  TimedSpeaker speaker(clock);
//   ansi::AnsiDisplay display(screen, speaker);
//   display.ansiInit();
//   for (char c : fileText) display.putChar(c);

namespace realm::ansi {

class AnsiDisplay {
 public:
  AnsiDisplay(LocalScreen& screen, Speaker& speaker);

  // Writes the two banner lines on the local screen and sets the start
  // state (no sequence open, colour index 0, music defaults).
  void ansiInit();

  // Takes one character: form feed clears the window, tab advances to the
  // next column that is a multiple of 8 (both also inside a sequence); ESC
  // opens a sequence, which a terminator (Ctrl-N, A B C D H J f m s u)
  // ends and carries out; ESC followed by anything but "[" drops what was
  // collected; a carriage return drops an open sequence. Every other
  // character outside a sequence is written to the local screen.
  void ansiPutChar(char ch);
  void putChar(char ch) { ansiPutChar(ch); }
  void putText(std::string_view text) {
    for (char c : text) ansiPutChar(c);
  }

  // Carries out one complete sequence: ESC, "[", parameters, command.
  void ansiExecute(std::string_view sequence);
  // Applies one parameter of an "m" or "J" sequence: 1 bright, 2 clear the
  // window, 5 blinking, 30..37 foreground, 40..47 background.
  void ansiAttribute(int n);

  // State, for tests and for the sysop's view.
  bool inSequence() const { return inSequence_; }
  bool afterEscape() const { return afterEscape_; }
  const std::string& sequence() const { return sequence_; }
  int currentAnsiColour() const { return currentAnsiColour_; }
  MusicPlayer& music() { return music_; }

  static constexpr std::size_t kLongestSequence = 255;

 private:
  void ansiMoveCursor(char command, int n);
  void ansiPlaceCursor(std::string_view sequence);
  void ansiAttributes(std::string_view sequence);

  LocalScreen& screen_;
  MusicPlayer music_;
  bool inSequence_ = false;
  bool afterEscape_ = false;
  std::string sequence_;
  int savedColumn_ = 1;
  int savedRow_ = 1;
  int currentAnsiColour_ = 0;
};

}  // namespace realm::ansi
