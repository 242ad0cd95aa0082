/*
 * Plays the caller from a queue of keys and keeps two transcripts: plain text, and the same with
 * markers for colours, clears and files. List lines go through sendText, so both transcripts
 * receive them.
 */
#include "support/script_terminal.hpp"

#include "platform/files/runtime_error.hpp"

namespace realm::testing {

void ScriptTerminal::sendText(std::string_view t) {
  text += t;
  output += t;
}

void ScriptTerminal::sendLine(std::string_view t) {
  ++listLines;
  sendText(t);
  sendText("\r\n");
  // Each pause uses up a scripted key, and throws ScriptExhausted if none is left. The prompt and
  // backspaces land in both transcripts but not in listLines.
  if (paging_ && ++pageLines_ == 23) {
    pageLines_ = 0;
    sendText("<More>");
    getKey();
    sendText("\b\b\b\b\b\b");
  }
}

void ScriptTerminal::setForeground(int colour) {
  colours.push_back(colour);
  currentColour = colour;
  output += "{c" + std::to_string(colour) + "}";
}

void ScriptTerminal::clearScreens() {
  ++clears;
  pageLines_ = 0;
  output += "{clear}";
}

void ScriptTerminal::endIfCallerGone() {
  // With a limit of 2, the looks that find the counter at 0 and 1 pass and the third throws. While
  // the limit is negative the counter stands still.
  if (hangUpAfterChecks >= 0 && callerChecks++ >= hangUpAfterChecks) throw ProgramExit(0, "carrier lost");
}

char ScriptTerminal::getKey() {
  if (keys_.empty()) throw ScriptExhausted();
  char key = keys_.front();
  keys_.pop_front();
  return key;
}

void ScriptTerminal::showFile(std::string_view baseName) {
  filesShown.emplace_back(baseName);
  output += "{file " + std::string(baseName) + "}";
}

bool ScriptTerminal::showFileIfAny(std::string_view baseName) {
  if (!filesThere.contains(baseName)) return false;
  showFile(baseName);
  return true;
}

// Text ending in CR LF yields a final empty line; a CR or LF on its own stays inside its line.
std::vector<std::string> ScriptTerminal::lines() const {
  std::vector<std::string> result;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      result.push_back(current);
      current.clear();
      ++i;
    } else {
      current.push_back(text[i]);
    }
  }
  result.push_back(current);
  return result;
}

// Keys still queued, the current colour, the page position and the count of caller checks carry
// on.
void ScriptTerminal::clearRecord() {
  text.clear();
  output.clear();
  colours.clear();
  filesShown.clear();
  clears = 0;
  listLines = 0;
}

}  // namespace realm::testing
