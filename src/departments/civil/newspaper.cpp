#include "departments/civil/newspaper.hpp"

#include <string>
#include <vector>

#include "console/numbers.hpp"
#include "world/side_stores.hpp"

namespace realm {

namespace {

// The month the paper starts at unless the caller names another: the month
// the ruler last read up to, or January when that lies after the current
// month (the ruler last read in an earlier year).
int defaultNewsMonth(const GameState& state) {
  int month = state.player().lastNewsMonth();
  // Mended: a month number outside 1..12 (0 for a nation that has never
  // read the paper, or a damaged record) named a month beyond the table of
  // month names in the prompt; such a ruler starts in January.
  if (month > state.world.month() || month < 1 || month > 12) return 1;
  return month;
}

}  // namespace

void readNewspaper(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  console.clearScreen();
  console.printLine("It's " + state.gameDate);
  console.menuPrompt("[T]his year's paper or [L]ast year's? ");
  const char* file = console.readMenuKey("TL") == 'T' ? kThisYearFile : kLastYearFile;

  for (int m = 1; m <= 12; ++m) console.print(std::string(kMonthNames[static_cast<std::size_t>(m)]) + " ");
  console.newLine();

  int month = defaultNewsMonth(state);
  console.menuPrompt("Starting month [" + std::string(kMonthNames[static_cast<std::size_t>(month)]) + "] ");
  int chosen = monthIndex(upperCase(console.readUpperLine(3)));
  if (chosen != 0) month = chosen;
  std::string heading(kMonthNames[static_cast<std::size_t>(month)]);
  console.printLine(heading);

  // Mended: LASTYEAR.RLM does not exist before the first new year of a game;
  // reading it stopped the program and lost the visit: it reads as an empty
  // paper. The paper is read a block at a time, so its size never lifts the
  // visit's memory.
  forEachNewsLineFromMonth(state, file, month, [&](const std::string& line) { console.printListLine(line); });

  state.player().setLastNewsMonth(state.world.month());
}

}  // namespace realm
