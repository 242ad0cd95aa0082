#include "ansi/ansi_display.hpp"

#include <array>

namespace realm::ansi {
namespace {

constexpr char kEscape = 27;
constexpr char kFormFeed = 12;
constexpr char kTab = 9;
constexpr char kReturn = 13;
constexpr char kMusic = 14;  // Ctrl-N

constexpr std::array<int, 8> kNormal = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::array<int, 8> kBright = {8, 12, 10, 14, 9, 13, 11, 15};

bool isTerminator(char ch) {
  switch (ch) {
    case kMusic: case 'A': case 'B': case 'C': case 'D': case 'H':
    case 'J': case 'f': case 'm': case 's': case 'u':
      return true;
    default:
      return false;
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a number of one or two digits at 0-based index p, leaving p after
// it; a third digit starts a new number.
int readNumber(std::string_view s, std::size_t& p) {
  int n = 0;
  for (int digits = 0; digits < 2 && p < s.size() && isDigit(s[p]); ++digits, ++p) {
    n = n * 10 + (s[p] - '0');
  }
  return n;
}

}  // namespace

AnsiDisplay::AnsiDisplay(LocalScreen& screen, Speaker& speaker) : screen_(screen), music_(speaker) {}

void AnsiDisplay::ansiInit() {
  screen_.writeText("ANSI-BBS driver routines installed.\r\n");
  screen_.writeText("Local display of colours, cursor moves and music ready.\r\n");
  inSequence_ = false;
  afterEscape_ = false;
  sequence_.clear();
  currentAnsiColour_ = 0;
  savedColumn_ = 1;
  savedRow_ = 1;
  music_.musicDefaults();
}

void AnsiDisplay::ansiPutChar(char ch) {
  if (ch == kFormFeed) {
    screen_.clearWindow();
    return;
  }
  if (ch == kTab) {
    // Mended: in a window narrower than 8 columns no column is a multiple
    // of 8 and the tab would never end; it stops after as many blanks as
    // the widest window could need.
    int blanks = 0;
    do {
      screen_.writeChar(' ');
      ++blanks;
    } while (screen_.cursorColumn() % 8 != 0 && blanks < LocalScreen::kColumns + 8);
    return;
  }
  // Intended: an ESC not followed by "[" drops what was collected, and
  // afterEscape stays set until the next "[".
  if (ch != '[' && afterEscape_) {
    inSequence_ = false;
    sequence_.clear();
  }
  if (ch == '[') afterEscape_ = false;
  if (ch == kEscape) {
    inSequence_ = true;
    afterEscape_ = true;
  }
  if (inSequence_) {
    if (sequence_.size() < kLongestSequence) sequence_.push_back(ch);
  } else {
    screen_.writeChar(static_cast<std::uint8_t>(ch));
  }
  if (ch == kReturn) {
    inSequence_ = false;
    sequence_.clear();
  }
  // Intended: the terminator letters also end music, so a capital note
  // letter cuts a music sequence and is carried out as that command.
  if (isTerminator(ch) && inSequence_) {
    inSequence_ = false;
    const std::string sequence = std::move(sequence_);
    sequence_.clear();
    ansiExecute(sequence);
  }
}

void AnsiDisplay::ansiExecute(std::string_view s) {
  // s[0] is ESC, s[1] normally "[", the parameters start at index 2 and the
  // command is the last character.
  if (s.size() < 2) return;
  const char command = s.back();
  const bool digitFirst = s.size() > 2 && isDigit(s[2]);
  switch (command) {
    case 's':
      savedColumn_ = screen_.cursorColumn();
      savedRow_ = screen_.cursorRow();
      break;
    case 'u':
      screen_.moveCursor(savedColumn_, savedRow_);
      break;
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
      std::size_t p = 2;
      ansiMoveCursor(command, digitFirst ? readNumber(s, p) : 1);
      break;
    }
    case 'H':
    case 'f':
      // Intended: without a row and a column (ESC [H, ESC [5H) the cursor
      // stays where it is.
      if (digitFirst) ansiPlaceCursor(s);
      break;
    case 'm':
    case 'J':
      ansiAttributes(s);
      break;
    case kMusic:
      if (s.size() >= 3) music_.playMusic(s.substr(2, s.size() - 3));
      break;
    default:
      break;
  }
}

// Moves the cursor n places up (A), down (B), right (C) or left (D); a move
// that would leave the screen is not made at all.
void AnsiDisplay::ansiMoveCursor(char command, int n) {
  const int column = screen_.cursorColumn();
  const int row = screen_.cursorRow();
  switch (command) {
    case 'A':
      if (row - n >= 1) screen_.moveCursor(column, row - n);
      break;
    case 'B':
      if (row + n <= LocalScreen::kRows) screen_.moveCursor(column, row + n);
      break;
    case 'C':
      if (column + n <= LocalScreen::kColumns) screen_.moveCursor(column + n, row);
      break;
    case 'D':
      if (column - n >= 1) screen_.moveCursor(column - n, row);
      break;
    default:
      break;
  }
}

// ESC [ row ; column H: the cursor goes there only when both are given.
void AnsiDisplay::ansiPlaceCursor(std::string_view s) {
  std::size_t p = 2;
  const int newRow = readNumber(s, p);
  ++p;  // the separator
  if (p >= s.size() || !isDigit(s[p])) return;
  const int newColumn = readNumber(s, p);
  screen_.moveCursor(newColumn, newRow);
}

// Applies every number among the parameters of an "m" or "J" sequence in
// order; whatever is not a digit only separates them.
void AnsiDisplay::ansiAttributes(std::string_view s) {
  const std::size_t last = s.size() - 1;
  std::size_t p = 2;
  while (p < last) {
    if (isDigit(s[p])) {
      ansiAttribute(readNumber(s, p));
      ++p;
    } else {
      ++p;
    }
  }
}

// Intended: there is no reset (0 changes nothing) and the parameters apply
// in order, so ESC [1;33m shows brown and ESC [33;1m yellow; a 2 among the
// colour parameters clears the window like ESC [2J.
void AnsiDisplay::ansiAttribute(int n) {
  if (n == 1) {
    screen_.setForeground(kBright[currentAnsiColour_]);
  } else if (n == 2) {
    screen_.clearWindow();
  } else if (n == 5) {
    screen_.setForeground(kNormal[currentAnsiColour_] + 16);
  } else if (n >= 30 && n <= 37) {
    currentAnsiColour_ = n - 30;
    screen_.setForeground(kNormal[currentAnsiColour_]);
  } else if (n >= 40 && n <= 47) {
    screen_.setBackground(kNormal[n - 40]);
  }
}

}  // namespace realm::ansi
