// The plain help and history texts shipped in data/help, checked as the door
// shows them: plain ASCII with CR LF line ends, at most 79 columns, and a
// blank line wherever the door's file pause falls (after every 23 line
// feeds), so that no page of text is cut by the "Continue,Stop,Non-stop ? "
// question.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "console/numbers.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

constexpr int kPauseEvery = 23;  // line feeds between two file pauses
constexpr std::size_t kMaxColumns = 79;

std::string readHelpFile(const std::string& name) {
  std::ifstream in(std::string(REALM_SOURCE_DIR) + "/data/help/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name << " is missing";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits a text at CR LF; a bare CR or LF anywhere, or a last line without
// its line end, is reported as a failure.
std::vector<std::string> crlfLines(const std::string& name, const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      lines.push_back(line);
      line.clear();
      ++i;
    } else if (c == '\r' || c == '\n') {
      ADD_FAILURE() << name << ": bare CR or LF after line " << lines.size();
    } else {
      line += c;
    }
  }
  EXPECT_TRUE(line.empty()) << name << ": last line has no CR LF";
  return lines;
}

const char* const kAllFiles[] = {"HELPB", "HELPD", "HELPE", "HELPI", "HELPM",
                                 "HELPN", "HELPS", "HISTORY", "ERROR"};

TEST(HelpTexts, PlainAsciiLinesOfAtMost79Columns) {
  for (const char* name : kAllFiles) {
    const std::vector<std::string> lines = crlfLines(name, readHelpFile(name));
    EXPECT_FALSE(lines.empty()) << name;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const std::string& line = lines[n];
      EXPECT_LE(line.size(), kMaxColumns) << name << " line " << n + 1;
      for (char c : line) {
        EXPECT_TRUE(c >= 32 && c <= 126) << name << " line " << n + 1 << " holds code "
                                         << static_cast<int>(static_cast<unsigned char>(c));
      }
      EXPECT_TRUE(line.empty() || line.back() != ' ') << name << " line " << n + 1 << " ends in a blank";
    }
  }
}

TEST(HelpTexts, EveryFilePauseFallsOnABlankLine) {
  for (const char* name : kAllFiles) {
    const std::vector<std::string> lines = crlfLines(name, readHelpFile(name));
    // The pause comes before line 24, 47, ...: the line before it, the last
    // one of a page, is left blank so a page holds at most 22 lines of text.
    for (std::size_t last = kPauseEvery; last < lines.size(); last += kPauseEvery) {
      EXPECT_EQ(lines[last - 1], "") << name << " line " << last << " ends a page";
    }
  }
}

TEST(HelpTexts, OnlyTheFallbackFileHasAccessLevelLines) {
  // A commercial at in column 1 starts an access-level mark; anywhere else in
  // a help text it would hide or shorten a line by accident.
  for (const char* name : kAllFiles) {
    const std::vector<std::string> lines = crlfLines(name, readHelpFile(name));
    const bool isFallback = std::string(name) == "ERROR";
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const std::string& line = lines[n];
      if (line.empty() || line[0] != '@') continue;
      EXPECT_TRUE(isFallback) << name << " line " << n + 1 << " starts with an access mark";
      ASSERT_GE(line.size(), 4u) << name << " line " << n + 1;
      for (int i = 1; i <= 3; ++i) EXPECT_TRUE(line[i] >= '0' && line[i] <= '9') << name << " line " << n + 1;
    }
  }
}

TEST(HelpTexts, FallbackTellsEveryCallerToInformTheSysop) {
  // What a caller of access level 0 sees: the lines without a mark.
  std::string shown;
  for (const std::string& line : crlfLines("ERROR", readHelpFile("ERROR"))) {
    if (line.empty() || line[0] != '@') shown += line + "\n";
  }
  EXPECT_EQ(shown,
            " Sorry, the help text you asked for is not on this system.\n"
            " Please let the sysop know; the game goes on meanwhile.\n");
}

TEST(HelpTexts, EachDepartmentHelpDescribesEveryCommandKey) {
  // A command is described after a blank, its key and two blanks (" D  ..."),
  // at the start of a line or in a second column; H is the help itself and
  // the department files need no paragraph for it.
  struct Case {
    const char* file;
    const char* keys;
  };
  const Case cases[] = {
      {"HELPB", "ADEHIMNPQSW"},  // department menu: every key in the menu table
      {"HELPD", "ACDLMSV"},     // diplomacy
      {"HELPE", "BEGIOPV"},     // economy
      {"HELPI", "ACDEIMNS"},    // intelligence
      {"HELPM", "ABDENSTV"},    // military
      {"HELPN", "ABDRUV"},      // nuclear forces
      {"HELPS", "ACMRTV"},      // domestic affairs
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = crlfLines(c.file, readHelpFile(c.file));
    for (const char* key = c.keys; *key != '\0'; ++key) {
      const std::string entry = std::string(" ") + *key + "  ";
      bool found = false;
      for (const std::string& line : lines) found = found || line.find(entry) != std::string::npos;
      EXPECT_TRUE(found) << c.file << " does not describe key " << *key;
    }
  }
}

TEST(HelpTexts, HostileActsNameThePlayersOwnPosture) {
  // Postures are one-sided: attacks, air strikes and nuclear targets are the
  // nations the player is at war with, arms go to rebels of nations the
  // player is hostile to or at war with. How the other nation regards the
  // player plays no part, so no text, plain or colour, may say so.
  const char* const kFiles[] = {"HELPB",  "HELPD",  "HELPE",  "HELPI",  "HELPM",  "HELPN",  "HELPS",
                                "HELPBC", "HELPDC", "HELPEC", "HELPIC", "HELPMC", "HELPNC", "HELPSC"};
  const char* const kWrongPhrases[] = {
      "at war with you",     // the target's posture, not the player's
      "hostile to you",      // the same for arms to rebels
      "hostile toward you",  // the same, other wording
  };
  static const std::regex kEscape("\x1b\\[[0-9;]*[A-Za-z]");
  for (const char* name : kFiles) {
    std::string text = std::regex_replace(readHelpFile(name), kEscape, "");
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::string folded;
    for (char c : text) {
      // Lines are joined with one blank, so a phrase split over two lines is found too.
      if (c == ' ' && !folded.empty() && folded.back() == ' ') continue;
      folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* phrase : kWrongPhrases) {
      EXPECT_EQ(folded.find(phrase), std::string::npos) << name << " says \"" << phrase << "\"";
    }
  }
}

TEST(HelpTexts, QuotedSpyErrorIsTheWidestEstimate) {
  // Both intelligence helps quote how far off a spy figure can be at 80%
  // accuracy; it must be the widest error the estimate can draw there.
  testing::TestGame t;
  t.state.player().setIntelligenceAccuracy(80);
  t.random.push(0.0);  // the error is added
  t.random.push(19);   // the largest whole percentage drawn at 80%
  const std::string widest = estimateNumber(t.game, 100, 0);
  ASSERT_EQ(widest, "119");
  const std::string quoted = "up to " + std::to_string(std::stoi(widest) - 100) + "%";
  for (const char* name : {"HELPI", "HELPIC"}) {
    std::string text = readHelpFile(name);
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    EXPECT_NE(text.find(quoted), std::string::npos) << name << " does not say \"" << quoted << "\"";
  }
}

}  // namespace
}  // namespace realm
