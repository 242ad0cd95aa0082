// Showing a colour help file must leave the local screen as the caller's
// ANSI terminal shows it. A small file is checked against cells worked out
// by hand; every shipped colour file is checked against a plain reference
// terminal (standard ANSI meaning of the sequences: 0 resets, bold stays
// until reset, deferred wrap at the last column) and against the layout
// rules of the files.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ansi/ansi_display.hpp"
#include "platform/pc/local_screen.hpp"
#include "platform/pc/speaker.hpp"

namespace realm::ansi {
namespace {

// PC attribute byte: foreground, background, blink.
constexpr std::uint8_t attr(int fg, int bg, bool blink = false) {
  return static_cast<std::uint8_t>(fg | (bg << 4) | (blink ? 0x80 : 0));
}

TEST(ColourFile, SmallFileLeavesTheCellsWorkedOutByHand) {
  const std::string file =
      "\033[0;40;37m\033[2J\033[1;1H"                  // grey, clear, home
      "\033[0;44;37;1mTop\033[0;40;37m\r\n"           // bright white on blue
      " \033[0;40;36;1mD\033[0;40;37m  go\r\n"        // light cyan key
      "\033[0;40;31mRed\033[0;40;33;1m!\033[0;40;37m\r\n"  // red, then yellow
      "\033[3;5Hx";                                   // row 3, column 5
  LocalScreen screen;
  screen.writeText("old text on the screen");
  RecordingSpeaker speaker;
  AnsiDisplay display(screen, speaker);
  display.putText(file);

  struct Cell {
    int column, row;
    ScreenCell cell;
  };
  const Cell expected[] = {
      {1, 1, {'T', attr(15, 1)}}, {2, 1, {'o', attr(15, 1)}}, {3, 1, {'p', attr(15, 1)}},
      {4, 1, {' ', attr(7, 0)}},  // the clear left grey on black
      {1, 2, {' ', attr(7, 0)}},  {2, 2, {'D', attr(11, 0)}}, {3, 2, {' ', attr(7, 0)}},
      {5, 2, {'g', attr(7, 0)}},  {6, 2, {'o', attr(7, 0)}},
      {1, 3, {'R', attr(4, 0)}},  {3, 3, {'d', attr(4, 0)}},  {4, 3, {'!', attr(14, 0)}},
      {5, 3, {'x', attr(7, 0)}},
      {20, 1, {' ', attr(7, 0)}},  // the old text is gone
  };
  for (const Cell& c : expected) {
    EXPECT_EQ(screen.cell(c.column, c.row), c.cell) << c.column << "," << c.row;
  }
  EXPECT_EQ(screen.cursorColumn(), 6);
  EXPECT_EQ(screen.cursorRow(), 3);
}

// A plain ANSI terminal of 80 x 24, as the caller's side sees the file.
class ReferenceTerminal {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 24;

  ReferenceTerminal() { cells_.fill(ScreenCell{' ', attr(7, 0)}); }

  // Feeds the whole text; records anything it does not understand.
  void feed(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\033') {
        if (i + 1 >= text.size() || text[i + 1] != '[') {
          errors.push_back("ESC without [");
          continue;
        }
        std::size_t j = i + 2;
        std::vector<int> params;
        int value = -1;
        while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ';')) {
          if (text[j] == ';') {
            params.push_back(value);
            value = -1;
          } else {
            value = (value < 0 ? 0 : value * 10) + (text[j] - '0');
          }
          ++j;
        }
        params.push_back(value);
        if (j >= text.size()) {
          errors.push_back("sequence cut at the end");
          return;
        }
        control(text[j], params);
        i = j;
      } else if (c == '\r') {
        column_ = 1;
        pendingWrap_ = false;
      } else if (c == '\n') {
        lineFeed();
        pendingWrap_ = false;
      } else if (static_cast<unsigned char>(c) < 32) {
        errors.push_back("control character " + std::to_string(static_cast<int>(c)));
      } else {
        if (pendingWrap_) {
          column_ = 1;
          lineFeed();
          pendingWrap_ = false;
        }
        at(column_, row_) = ScreenCell{static_cast<std::uint8_t>(c), attribute()};
        if (column_ < kColumns) {
          ++column_;
        } else {
          pendingWrap_ = true;
        }
      }
    }
  }

  ScreenCell cell(int column, int row) const { return cells_[(row - 1) * kColumns + column - 1]; }
  int column() const { return column_; }
  int row() const { return row_; }
  std::uint8_t attribute() const {
    static constexpr int normal[] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int fg = normal[fg_] + (bold_ ? 8 : 0);
    return attr(fg, normal[bg_], blink_);
  }
  std::vector<std::string> errors;

 private:
  ScreenCell& at(int column, int row) { return cells_[(row - 1) * kColumns + column - 1]; }
  void lineFeed() {
    if (row_ < kRows) {
      ++row_;
      return;
    }
    for (int r = 1; r < kRows; ++r)
      for (int c = 1; c <= kColumns; ++c) at(c, r) = at(c, r + 1);
    for (int c = 1; c <= kColumns; ++c) at(c, kRows) = ScreenCell{' ', attribute()};
  }
  static int orDefault(const std::vector<int>& p, std::size_t i, int fallback) {
    return i < p.size() && p[i] >= 0 ? p[i] : fallback;
  }
  void control(char command, const std::vector<int>& p) {
    pendingWrap_ = false;
    switch (command) {
      case 'm':
        for (int n : p) {
          if (n <= 0) {
            fg_ = 7;
            bg_ = 0;
            bold_ = blink_ = false;
          } else if (n == 1) {
            bold_ = true;
          } else if (n == 5) {
            blink_ = true;
          } else if (n >= 30 && n <= 37) {
            fg_ = n - 30;
          } else if (n >= 40 && n <= 47) {
            bg_ = n - 40;
          } else {
            errors.push_back("colour parameter " + std::to_string(n));
          }
        }
        break;
      case 'J':
        if (orDefault(p, 0, 0) != 2) {
          errors.push_back("partial erase");
          break;
        }
        for (ScreenCell& c : cells_) c = ScreenCell{' ', attribute()};
        break;
      case 'H':
      case 'f':
        row_ = std::min(std::max(orDefault(p, 0, 1), 1), kRows);
        column_ = std::min(std::max(orDefault(p, 1, 1), 1), kColumns);
        break;
      case 'A': row_ = std::max(row_ - orDefault(p, 0, 1), 1); break;
      case 'B': row_ = std::min(row_ + orDefault(p, 0, 1), kRows); break;
      case 'C': column_ = std::min(column_ + orDefault(p, 0, 1), kColumns); break;
      case 'D': column_ = std::max(column_ - orDefault(p, 0, 1), 1); break;
      default:
        errors.push_back(std::string("command ") + command);
    }
  }

  std::array<ScreenCell, kColumns * kRows> cells_{};
  int column_ = 1, row_ = 1;
  int fg_ = 7, bg_ = 0;
  bool bold_ = false, blink_ = false, pendingWrap_ = false;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* const kColourFiles[] = {"HELPBC", "HELPDC", "HELPEC", "HELPIC",
                                    "HELPMC", "HELPNC", "HELPSC", "HISTORYC"};

TEST(ColourFile, ReferenceTerminalReadsStandardMeanings) {
  // The reference itself: bold stays over a colour change, 0 resets, the
  // last column wraps only when the next character comes.
  ReferenceTerminal t;
  t.feed("\033[1;33mA\033[32mB\033[0mC" + std::string(77, '.') + "\r\nD");
  EXPECT_EQ(t.cell(1, 1).attribute, attr(14, 0));
  EXPECT_EQ(t.cell(2, 1).attribute, attr(10, 0));
  EXPECT_EQ(t.cell(3, 1).attribute, attr(7, 0));
  EXPECT_EQ(t.cell(1, 2).character, 'D');
  EXPECT_TRUE(t.errors.empty());
}

TEST(ColourFile, EveryColourHelpFileShowsAlikeOnBothSides) {
  for (const char* name : kColourFiles) {
    const std::string text = readFile(std::string(REALM_SOURCE_DIR) + "/data/help/" + name);
    ASSERT_FALSE(text.empty()) << name;

    ReferenceTerminal caller;
    caller.feed(text);
    EXPECT_TRUE(caller.errors.empty()) << name << ": " << (caller.errors.empty() ? "" : caller.errors[0]);

    // The local screen as during a visit: status line on row 25, output
    // window rows 1..24, something on the screen already.
    LocalScreen screen;
    screen.moveCursor(1, 25);
    screen.writeText("status line");
    screen.setWindow(1, 1, 80, 24);
    screen.writeText("Department [A,D,E,H,I,M,N,P,Q,S,W,?] H\r\n");
    RecordingSpeaker speaker;
    AnsiDisplay display(screen, speaker);
    display.putText(text);

    for (int row = 1; row <= ReferenceTerminal::kRows; ++row) {
      for (int column = 1; column <= ReferenceTerminal::kColumns; ++column) {
        const ScreenCell want = caller.cell(column, row);
        const ScreenCell got = screen.cell(column, row);
        ASSERT_EQ(got.character, want.character) << name << " at " << column << "," << row;
        if (want.character != ' ') {
          ASSERT_EQ(got.attribute, want.attribute) << name << " at " << column << "," << row;
        } else {
          ASSERT_EQ(got.attribute & 0x70, want.attribute & 0x70) << name << " background at " << column << "," << row;
        }
      }
    }
    EXPECT_EQ(screen.cursorColumn(), caller.column()) << name;
    EXPECT_EQ(screen.cursorRow(), caller.row()) << name;
    EXPECT_EQ(screen.rowText(25).substr(0, 11), "status line") << name;
    EXPECT_EQ(screen.attribute(), attr(7, 0)) << name << " ends in grey on black";
    EXPECT_FALSE(display.inSequence()) << name;
    EXPECT_TRUE(speaker.events.empty()) << name;
  }
}

TEST(ColourFile, EveryColourHelpFileFitsOneScreen) {
  // The colour variants are shown without pauses, so each must fit one
  // screen under the menu prompt: at most 22 lines of at most 79 columns,
  // CR LF line ends, and no line that starts with the access-level marker.
  for (const char* name : kColourFiles) {
    const std::string text = readFile(std::string(REALM_SOURCE_DIR) + "/data/help/" + name);
    ASSERT_FALSE(text.empty()) << name;
    ASSERT_GE(text.size(), 2u) << name;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    int lines = 0;
    int width = 0;
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\033') {
        while (i < text.size() && !std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
        continue;
      }
      if (c == '\r') {
        EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << name << ": lone CR in line " << lines + 1;
        continue;
      }
      if (c == '\n') {
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << name << ": bare LF in line " << lines + 1;
        EXPECT_LE(width, 79) << name << ": line " << lines + 1;
        ++lines;
        width = 0;
        lineStart = true;
        continue;
      }
      EXPECT_FALSE(lineStart && c == '@') << name << ": line " << lines + 1;
      EXPECT_NE(c, '\t') << name;
      lineStart = false;
      ++width;
    }
    EXPECT_LE(lines, 22) << name;
    EXPECT_GE(lines, 10) << name;
  }
}

}  // namespace
}  // namespace realm::ansi
