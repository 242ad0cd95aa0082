#include "play/title_screen.hpp"

#include <array>
#include <string_view>

#include "play/message_of_the_day.hpp"

namespace realm {

namespace {

// "REALMHOLDS" in slashes; every line fits in 79 columns so the title's
// row count holds on an 80-column screen.
constexpr std::array<std::string_view, 5> kBanner = {
    "      ////   /////   ///   /      /   /  /   /   ///   /      ////    ////",
    "      /   /  /      /   /  /      // //  /   /  /   /  /      /   /  /",
    "      ////   ////   /////  /      / / /  /////  /   /  /      /   /   ///",
    "      /  /   /      /   /  /      /   /  /   /  /   /  /      /   /      /",
    "      /   /  /////  /   /  /////  /   /  /   /   ///   /////  ////   ////",
};

constexpr std::string_view kDesignCredit = "                   Game design: the Realmholds founding engineers";
constexpr std::string_view kAestheticsCredit = "                   Screens and colours: the Realmholds art desk";
constexpr std::string_view kPortCredit = "                   Linux door kit: the Realmholds sysop crew";

// Rows of the local screen the title fills before the pause: it starts
// from a cleared screen, so the cursor row follows from the lines printed.
constexpr int kPauseRow = 24;

}  // namespace

void showTitleScreen(Console& con) {
  con.clearScreen();
  int row = 1;
  auto emptyLine = [&] {
    con.newLine();
    ++row;
  };
  for (int i = 0; i < 7; ++i) emptyLine();
  for (std::string_view line : kBanner) {
    con.setColour(15);
    con.printLine(line);
    ++row;
  }
  emptyLine();
  con.setColour(14);
  con.printLine(kDesignCredit);
  con.setColour(2);
  con.printLine(kAestheticsCredit);
  con.setColour(9);
  con.printLine(kPortCredit);
  row += 3;
  con.setColour(0);
  while (row < kPauseRow) emptyLine();
  con.pauseForKey();
  con.clearScreen();
  showMessageOfTheDay(con);
}

}  // namespace realm
