#pragma once
#include <string>
#include <string_view>

// The few operations through which the game reaches the caller. The door
// kit implements them for a real caller (both screens at once); tests use a
// scripted terminal.

namespace realm {

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the text on both screens; no line end, no line counting.
  virtual void sendText(std::string_view text) = 0;
  // The same with CR LF added; counts lines and pauses with "<More>" after 23.
  virtual void sendLine(std::string_view text) = 0;
  // Sets the text colour 0..15 on both screens (nothing for a caller without colour).
  virtual void setForeground(int colour) = 0;
  // Clears both screens and restarts the line count.
  virtual void clearScreens() = 0;
  // Waits for one key from either keyboard, cursor keys decoded.
  virtual char getKey() = 0;
  // Ends the visit as a lost carrier does (it throws) when the caller has
  // gone; never waits. For the long reads of the game between keys.
  virtual void endIfCallerGone() {}
  // Waits about `milliseconds`, showing and reading nothing (for another
  // run to finish its turn): a caller who has gone and the time limit end
  // the visit as in a key wait; the wait is no idleness of the caller's.
  // Keys typed meanwhile stay for the next read.
  virtual void waitAMoment(int milliseconds) { (void)milliseconds; }
  // Shows a text file by base name, page by page, reporting a missing file.
  virtual void showFile(std::string_view baseName) = 0;
  // Shows a text file by base name as showFile does when the directory
  // itself holds one (a regular file, not through a symbolic link) with
  // something in it; otherwise nothing at all. True when it was shown.
  virtual bool showFileIfAny(std::string_view baseName) = 0;
  // The caller's names, each at most 30 characters.
  virtual std::string firstName() const = 0;
  virtual std::string lastName() const = 0;
};

}  // namespace realm
