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

  void setColour(int colour);
  void print(std::string_view text);
  void printLine(std::string_view text);
  void newLine();
  void printRaw(std::string_view text);
  void printListLine(std::string_view text);
  void menuPrompt(std::string_view text);
  void question(std::string_view text);
  void clearScreen();
  char readKey();
  // Waits for a key of the set (lower case counts as upper case) and prints
  // it as a line.
  char readMenuKey(std::string_view keys);
  bool askYesNo();
  std::string readLine(int maxLength, bool keepCase);
  std::string readUpperLine(int maxLength) { return readLine(maxLength, false); }
  std::string readTextLine(int maxLength) { return readLine(maxLength, true); }
  std::string readName() { return readTextLine(25); }
  void pauseForKey();
  void showTextFile(std::string_view baseName);

 private:
  Terminal& terminal_;
  std::string displayName_;
};

}  // namespace realm
