#pragma once
#include <string>
#include <string_view>

#include "console/terminal.hpp"

// The game's vocabulary of output, colour, prompts and input over the
// terminal. Every line feed printed through it returns to the default colour.

namespace realm {

inline constexpr char kBackspace = 8;
inline constexpr char kCarriageReturn = 13;

class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  Terminal& terminal() { return terminal_; }

  // Composes the caller's display name: first name, a blank, last name, cut
  // to 25 characters.
  void consoleStart();
  const std::string& displayName() const { return displayName_; }

  // Sets the text colour; 0 means the default, light grey (7).
  void setColour(int colour);
  // Text as it stands; a line feed in it resets the colour; never pages.
  void print(std::string_view text);
  // Text and CR LF, the colour reset after; never pages (a heading, a notice).
  void printLine(std::string_view text);
  // CR LF and the default colour; never pages.
  void newLine();
  // Text as it stands, the colour untouched; never pages.
  void printRaw(std::string_view text);
  // Text and CR LF, counted: "<More>" pauses after a screenful (list rows).
  void printListLine(std::string_view text);
  // A menu's prompt in red (4), then the default colour; never pages.
  void menuPrompt(std::string_view text);
  // A question in light grey (7), its answer to follow; never pages.
  void question(std::string_view text);
  // Clears both screens and starts the page count anew.
  void clearScreen();
  // Waits for one key from either keyboard.
  char readKey();
  // Waits for a key of the set (lower case counts as upper case) and prints
  // it as a line.
  char readMenuKey(std::string_view keys);
  // Waits for Y (printed "Yes") or N or Enter (printed "No").
  bool askYesNo();
  // A line of at most maxLength characters, with backspace and Ctrl-U/X,
  // upper-cased unless keepCase; ends at Enter with CR LF.
  std::string readLine(int maxLength, bool keepCase);
  std::string readUpperLine(int maxLength) { return readLine(maxLength, false); }
  std::string readTextLine(int maxLength) { return readLine(maxLength, true); }
  std::string readName() { return readTextLine(25); }
  // "(-*-)" until a key, then erased.
  void pauseForKey();
  // A help or text file by base name, paged with "<More>".
  void showTextFile(std::string_view baseName);
  // The same for a file the sysop may leave out: nothing when it is not
  // there or empty. True when it was shown.
  bool showTextFileIfAny(std::string_view baseName) { return terminal_.showFileIfAny(baseName); }

 private:
  Terminal& terminal_;
  std::string displayName_;
};

}  // namespace realm
