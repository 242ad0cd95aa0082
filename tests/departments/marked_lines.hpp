#pragma once
#include <string>
#include <vector>

#include "support/script_terminal.hpp"

namespace realm::testing {

// The scripted terminal's output cut at every line feed, colour marks kept.
// A line ended by printLine or newLine ends in "\r{c7}" (the colour returns
// to the default right before its line feed); a line sent with
// printListLine ends in "\r" alone; the last piece is what follows the last
// line feed.
inline std::vector<std::string> markedLines(const ScriptTerminal& terminal) {
  std::vector<std::string> pieces;
  std::string current;
  for (char c : terminal.output) {
    if (c == '\n') {
      pieces.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  pieces.push_back(current);
  return pieces;
}

}  // namespace realm::testing
