/*
 * Answers whether the player may trade or buy, prints treasury and stockpile, and asks for a
 * commodity. The two checks print their own explanation, so a caller only has to stop, but they
 * read opposite ways: true from checkShipEmbargo means stop, true from checkDebtLimit means go on.
 * chooseCommodity returns nothing and reports through fields of Game, which the caller must read
 * straight afterwards.
 */
#include "departments/civil/economy_shared.hpp"

#include <array>
#include <string>

#include "text/number_format.hpp"

namespace realm {

namespace {

// Debt is a negative treasury. The test is strict, so exactly -20,000,000 still passes; the
// message in checkDebtLimit spells out the amount separately.
constexpr double kDebtLimit = -20000000;


}  // namespace

bool checkShipEmbargo(Game& game) {
  const GameState& state = game.state;
  bool embargoed = false;
  for (int n = 1; n <= kNations; ++n) {
    double ships = state.nation(n).embargoShips(state.playerNation);
    if (ships > 0) {
      game.console.printLine(state.nation(n).nationName() + " is embargoing you with " + numberText(ships) +
                             " ships.");
      embargoed = true;
    }
  }
  if (embargoed)
    game.console.printLine("You may not trade or carry out attacks until all embargoing ships are destroyed.");
  return embargoed;
}

bool checkDebtLimit(Game& game) {
  if (game.player().treasury() < kDebtLimit) {
    game.console.printLine("You have a debt in excess of $20,000,000. You cannot buy anymore.");
    return false;
  }
  return true;
}

void showTreasury(Game& game) {
  double treasury = game.player().treasury();
  // Intended: an empty treasury is reported as a debt of $0.
  if (treasury > 0)
    game.console.printLine("You have $" + numberText(treasury) + ".");
  else
    game.console.printLine("You are $" + numberText(-treasury) + " in debt.");
}

void showNationalStockpile(Game& game) {
  Console& con = game.console;
  con.print("Your national stockpile contains");
  for (int k = 1; k <= kCommodities; ++k)
    con.print(" [" + numberText(game.player().domesticStockpile(k)) + " " +
              std::string(kCommodityNames[static_cast<std::size_t>(k)].substr(0, 3)) + "] ");
  con.newLine();
}

// The region is read only when detailed is true, so the default of 0 is meant for calls with
// detailed false. "?" shows help and asks again; the loop ends only on Q or a commodity.
void chooseCommodity(Game& game, bool detailed, int region) {
  Console& con = game.console;
  static constexpr std::string_view kKeys = "AEMNIT";
  for (;;) {
    con.menuPrompt("which commodity [A,E,M,N,I,T,Q,?] ");
    char key = con.readMenuKey("AEMNIT?Q");
    if (key == 'Q') {
      game.commandAborted = true;
      return;
    }
    if (key != '?') {
      // The position in kKeys plus one is the commodity number: M is at position 2 and gives 3.
      // The order of kKeys must therefore follow the numbering of the commodity tables.
      game.currentCommodity = static_cast<int>(kKeys.find(key)) + 1;
      return;
    }
    if (!detailed) {
      for (std::string_view line :
           {"[A]griculture", "[E]nergy", "[M]etals", "[N]onmetals", "[I]ndustry", "[T]echnology", "[Q]uit"})
        con.printListLine(line);
      continue;
    }
    const RegionRecord& sectors = game.state.region(region);
    con.printLine("            Commodity   Current Level   Price/Point   Credits");
    con.printLine("            =========   =============   ===========   =======");
    for (int k = 1; k <= kCommodities; ++k) {
      auto index = static_cast<std::size_t>(k);
      con.printLine(padLeft(kCommodityNames[index], 21) + formatNumber(sectors.development(k), 16) +
                    formatNumber(10 * kDevelopmentWorth[index], 14) + formatNumber(sectors.credits(k), 10));
    }
  }
}

}  // namespace realm
