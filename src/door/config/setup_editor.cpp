/*
 * Runs the numbered settings menu: it draws the current values, reads a selection, asks that
 * item's question and stores the answer, until Q or the end of keyboard input. Control goes from
 * setupEditor through runItem to a table row or an ask function, and answers go straight into the
 * caller's DoorConfig. There is no undo, and nothing here writes Config.dor. A type or port answer
 * that does not fit leaves the old value, whereas the other items overwrite theirs whatever is
 * typed.
 */
#include "door/config/setup_editor.hpp"

#include <array>
#include <climits>
#include <string>

#include "door/common/door_text.hpp"
#include "door/config/door_config_io.hpp"

namespace realm {

namespace {

const char* yesNo(bool value) { return value ? "Yes" : "No"; }
// `upper` must be a capital ASCII letter; adding 32 gives its small form, so 'Y' matches "yes" and
// "Y". An empty answer matches nothing, so Enter alone counts as No.
bool startsWith(const std::string& text, char upper) {
  return !text.empty() && (text[0] == upper || text[0] == upper + ('a' - 'A'));
}

// A number typed in the editor: no range limit, 0 if it is not a number.
long typedNumber(const std::string& answer) { return textValue(answer, LONG_MIN / 2, LONG_MAX / 2); }
// Numbers too big for the field wrap instead of being refused: 300 is kept as 44 and -1 as 255.
// applyConfigLines masks in the same way, so a saved value reads back unchanged.
std::uint8_t typedByte(const std::string& answer) { return static_cast<std::uint8_t>(typedNumber(answer) & 0xFF); }
// Keeps the low 16 bits and reads them as signed: 40000 becomes -25536 and 65536 becomes 0.
std::int16_t typedWord(const std::string& answer) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(typedNumber(answer) & 0xFFFF));
}

// The item numbers are plain text inside the labels. They must agree by hand with the keys in
// kNumberItems and kYesItems and with the selections runItem compares, and they follow the line
// order of configLines.
void showMenu(const DoorConfig& c, LocalTeletype& local) {
  local.clear();
  auto item = [&](const char* label, const std::string& value) { local.writeLine(std::string(label) + value); };
  auto number = [](long value) { return std::to_string(value); };
  item(" 1. Sysops first name........ ", c.sysopFirstName);
  item(" 2. Sysops last name......... ", c.sysopLastName);
  item(" 3. BBS name................. ", c.bbsName);
  item(" 4. BBS software............. ", shownBbsTypeName(c.bbsType));
  item(" 5. Communications port...... ", shownPortName(c.comPort));
  item(" 6. Status line.............. ", yesNo(c.statusLine));
  item(" 7. Foreground color......... ", number(c.foreground));
  item(" 8. Background color......... ", number(c.background));
  item(" 9. Status line foreground... ", number(c.statusForeground));
  item("10. Status line background... ", number(c.statusBackground));
  item("11. Use CTS checking......... ", yesNo(c.ctsChecking));
  item("12. Use DSR checking......... ", yesNo(c.dsrChecking));
  item("13. Use XON/XOFF flow ctrl... ", yesNo(c.xonXoff));
  item("14. Input buffer size........ ", number(c.inputBufferSize));
  item("15. Output buffer size....... ", number(c.outputBufferSize));
  item("16. Prompt input foreground.. ", number(c.promptForeground));
  item("17. Prompt input background.. ", number(c.promptBackground));
  item("18. Prompt answer foreground. ", number(c.promptAnswerForeground));
  item("19. Local display type....... ", c.colourDisplay ? "Color" : "Mono");
}

// The question as a line, ">" without a line end, the answer as a line.
std::string ask(LocalTeletype& local, const char* question) {
  local.writeLine(question);
  local.write(">");
  // At the end of input this is an empty answer, the same as Enter alone.
  return local.readLine();
}

// A one-character answer in first..last, or nothing.
std::optional<int> digitAnswer(const std::string& answer, char first, char last) {
  // The length test keeps "12" from being taken as 1 and guards the look at answer[0].
  if (answer.size() == 1 && answer[0] >= first && answer[0] <= last) return answer[0] - '0';
  return std::nullopt;
}

// Item 4: the BBS type, from its numbered list.
void askBbsType(DoorConfig& c, LocalTeletype& local) {
  local.writeLine("Please enter the type of bbs software that your system uses:");
  local.writeLine();
  local.writeLine("          1. Kelpbbs version 2.0 and above");
  local.writeLine("          2. Rbbs-pc version 15.1 and lower (uses messages file)");
  local.writeLine("          3. QuickBBS");
  local.writeLine("          4. PC-Board (not supported yet)");
  local.writeLine("          5. WWIV (not supported yet)");
  local.writeLine("          6. OPUS (not supported yet)");
  local.writeLine("          7. Rbbs-pc version 16.1 and above (uses dorinfo.def)");
  local.writeLine("          8. Door32.sys (Synchronet, Mystic, ENiGMA and others)");
  local.writeLine("          9. Door.sys (52-line or 31-line form)");
  local.writeLine();
  // Without a usable digit the type stays as it was, so Enter alone keeps the current choice.
  if (auto type = digitAnswer(ask(local, "Enter your selection (number only)"), '1', '9')) c.bbsType = *type;
}

// Item 5: the com port, 0 for the drop file's.
void askComPort(DoorConfig& c, LocalTeletype& local) {
  local.writeLine("Enter the com port your system will be using:");
  local.writeLine();
  local.writeLine("              0. Variable - determined from bbs config file");
  for (int port = 1; port <= 4; ++port) local.writeLine("              " + std::to_string(port) + ". COM" + std::to_string(port));
  local.writeLine();
  // The test is whether there is an answer, not whether it is nonzero, so 0 is stored like the
  // other ports.
  if (auto port = digitAnswer(ask(local, "Enter the com port to use."), '0', '4')) c.comPort = *port;
}

// Item 6: the status line on or off.
void askStatusLine(DoorConfig& c, LocalTeletype& local) {
  local.writeLine("The status line is displayed on line 25 of the screen and includes");
  local.writeLine("The players name, time left, and the current time and date.");
  local.writeLine();
  c.statusLine = startsWith(ask(local, "Do you wish to enable the status line?"), 'Y');
}

// Each row sets one of the two member pointers and leaves the other null; the one that is set
// decides whether the answer is cut to 8 or 16 bits.
struct NumberItem {
  const char* key;
  const char* question;
  std::uint8_t DoorConfig::*byteField;
  std::int16_t DoorConfig::*wordField;
};
// Change the array size together with the rows: a spare element would have a null key, which
// runTableItem would compare with a std::string.
const std::array<NumberItem, 9> kNumberItems{{
    {"7", "Enter the default foreground color: ", &DoorConfig::foreground, nullptr},
    {"8", "Enter the default background color: ", &DoorConfig::background, nullptr},
    {"9", "Enter the status line foreground color: ", &DoorConfig::statusForeground, nullptr},
    {"10", "Enter the status line background color: ", &DoorConfig::statusBackground, nullptr},
    {"14", "Size of input buffer in bytes?", nullptr, &DoorConfig::inputBufferSize},
    {"15", "Size of output buffer in bytes?", nullptr, &DoorConfig::outputBufferSize},
    {"16", "Color of prompt routine foreground (0-15) ?", &DoorConfig::promptForeground, nullptr},
    {"17", "Color of prompt routine background (0-7) ?", &DoorConfig::promptBackground, nullptr},
    {"18", "Color of prompt routine answer foreground (0-7) ?", &DoorConfig::promptAnswerForeground, nullptr},
}};
struct YesItem {
  const char* key;
  const char* question;
  bool DoorConfig::*field;
};
const std::array<YesItem, 3> kYesItems{{
    {"11", "Use CTS checking?", &DoorConfig::ctsChecking},
    {"12", "Use DSR checking?", &DoorConfig::dsrChecking},
    {"13", "Use XON/XOFF flow control?", &DoorConfig::xonXoff},
}};

// Items 7 to 18, one question each for a number or a yes; false when the
// selection is none of them.
bool runTableItem(const std::string& selection, DoorConfig& c, LocalTeletype& local) {
  for (const NumberItem& item : kNumberItems) {
    // The whole text must match, so "1" is not mistaken for "10", and "07" finds no row.
    if (selection != item.key) continue;
    local.clear();
    std::string answer = ask(local, item.question);
    // The dot binds tighter than .*, so this picks the row's member pointer first and then applies
    // it to c.
    if (item.byteField) c.*item.byteField = typedByte(answer);
    if (item.wordField) c.*item.wordField = typedWord(answer);
    return true;
  }
  for (const YesItem& item : kYesItems) {
    if (selection != item.key) continue;
    local.clear();
    c.*item.field = startsWith(ask(local, item.question), 'Y');
    return true;
  }
  return false;
}

// Items 1 to 3: the sysop's two names and the board's, cut to their fields.
void askName(const std::string& selection, DoorConfig& c, LocalTeletype& local) {
  // runItem passes only "1", "2" or "3" here; the last branch does not check, so any other
  // selection would overwrite the board's name.
  if (selection == "1") {
    c.sysopFirstName = cutText(ask(local, "Please enter the first name of the sysop of the bulletin board system"), kSysopNameLength);
  } else if (selection == "2") {
    c.sysopLastName = cutText(ask(local, "Please enter the last name of the sysop of the bulletin board system"), kSysopNameLength);
  } else {
    c.bbsName = cutText(ask(local, "What is the name of the bulletin board system?"), kBbsNameLength);
  }
}

// Carries out one selection; gives the selection that decides whether the
// editor goes on (item 19's answer takes its place).
std::string runItem(const std::string& selection, DoorConfig& c, LocalTeletype& local) {
  // A handled item gives back an empty string, which can never equal Q, so the menu comes up
  // again.
  if (runTableItem(selection, c, local)) return {};
  if (selection == "1" || selection == "2" || selection == "3") {
    local.clear();
    askName(selection, c, local);
    return {};
  }
  if (selection == "4" || selection == "5" || selection == "6") {
    local.clear();
    if (selection == "4") askBbsType(c, local);
    if (selection == "5") askComPort(c, local);
    if (selection == "6") askStatusLine(c, local);
    return {};
  }
  if (selection == "19") {
    local.clear();
    std::string answer = ask(local, "Are you using a (C)olor or (M)ono display ? ");
    // Only an answer starting with C or c gives colour; anything else, Enter included, means
    // monochrome.
    c.colourDisplay = startsWith(answer, 'C');
    // Intended: the answer takes the place of the selection, so Q here
    // both chooses a monochrome display and leaves the editor.
    return answer;
  }
  // An unknown selection comes back unchanged and has no effect; the menu is simply drawn again.
  return selection;
}

}  // namespace

void setupEditor(DoorConfig& config, LocalTeletype& local) {
  for (;;) {
    showMenu(config, local);
    local.writeLine();
    local.write("Selection or [Q] to quit? ");
    std::string selection = local.readLine();
    // A local keyboard that has gone away ends the editor as Q would; no
    // key can come to leave the menu otherwise.
    if (local.keyboardClosed()) return;
    if (selection == "Q" || selection == "q") return;
    selection = runItem(selection, config, local);
    // The keyboard can also go away during an item's question; without this test the menu would be
    // drawn once more before the loop ended.
    if (local.keyboardClosed()) return;
    // Only item 19 can bring a Q this far, since a Q typed at the menu has already returned.
    if (selection == "Q" || selection == "q") return;
  }
}

}  // namespace realm
