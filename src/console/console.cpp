#include "console/console.hpp"

#include "console/caller_identity.hpp"
#include "text/number_format.hpp"

namespace realm {

void Console::consoleStart() {
  displayName_ = realm::displayName(terminal_.firstName(), terminal_.lastName());
}

void Console::setColour(int colour) { terminal_.setForeground(colour == 0 ? 7 : colour); }

void Console::print(std::string_view text) {
  for (char c : text) {
    if (c == '\n') setColour(0);
    terminal_.sendText(std::string_view(&c, 1));
  }
}

void Console::printLine(std::string_view text) {
  print(text);
  newLine();
}

void Console::newLine() { print("\r\n"); }

void Console::printRaw(std::string_view text) { terminal_.sendText(text); }

void Console::printListLine(std::string_view text) { terminal_.sendLine(text); }

void Console::menuPrompt(std::string_view text) {
  setColour(4);
  print(text);
  setColour(0);
}

void Console::question(std::string_view text) {
  setColour(7);
  print(text);
}

void Console::clearScreen() { terminal_.clearScreens(); }

char Console::readKey() { return terminal_.getKey(); }

char Console::readMenuKey(std::string_view keys) {
  for (;;) {
    char key = upperCase(readKey());
    if (keys.find(key) != std::string_view::npos) {
      printLine(std::string(1, key));
      return key;
    }
  }
}

bool Console::askYesNo() {
  setColour(3);
  for (;;) {
    char key = upperCase(readKey());
    if (key == 'Y') {
      printLine("Yes");
      return true;
    }
    if (key == 'N' || key == kCarriageReturn) {
      printLine("No");
      return false;
    }
  }
}

std::string Console::readLine(int maxLength, bool keepCase) {
  std::string buffer;
  for (;;) {
    char key = readKey();
    if (!keepCase) key = upperCase(key);
    auto code = static_cast<unsigned char>(key);
    if (code == kCarriageReturn) break;
    // Mended: only 32..126 were taken, so a name or message typed with the
    // PC's accented letters lost them ("Café" was stored as "Caf"). The
    // PC's characters 128..254 are taken too, as the files store them;
    // 255, the no-break space, stays out: it looks like a blank but is none.
    if ((code >= 32 && code <= 126) || (code >= 128 && code <= 254)) {
      if (static_cast<int>(buffer.size()) < maxLength) {
        buffer.push_back(key);
        terminal_.sendText(std::string_view(&key, 1));
      }
    } else if (code == kBackspace) {
      if (!buffer.empty()) {
        terminal_.sendText("\b \b");
        buffer.pop_back();
      }
    } else if (code == 21 || code == 24) {  // Ctrl-U, Ctrl-X kill the line
      for (std::size_t i = 0; i < buffer.size(); ++i) terminal_.sendText("\b \b");
      buffer.clear();
    }
  }
  newLine();
  return buffer;
}

void Console::pauseForKey() {
  setColour(3);
  print("(-*-)");
  setColour(0);
  readKey();
  print("\b \b\b \b\b \b\b \b\b \b");
}

void Console::showTextFile(std::string_view baseName) { terminal_.showFile(baseName); }

}  // namespace realm
