/*
 * Runs the player's economy menu: buying goods, import-export levels, gifts, development credits,
 * splitting stocks, asking prices and a status report. The table near the end maps a key to its
 * handler, and the handlers work directly on the nation and region records in game.state. Two
 * fields of Game carry answers between functions: chooseCommodity leaves its pick in
 * currentCommodity, and commandAborted tells that a question was left, so it must be tested before
 * an answer is used. Records are changed only after the last question of a step, so quitting
 * leaves that step undone.
 */
#include "departments/civil/economy.hpp"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "console/menu.hpp"
#include "console/numbers.hpp"
#include "departments/civil/economy_shared.hpp"
#include "departments/civil/picker.hpp"
#include "turn/sale_price.hpp"
#include "turn/trade.hpp"
#include "world/side_stores.hpp"

namespace realm {

namespace {

// Limits one answer, not the total: increaseDevelopment asks again after a purchase, so 250
// credits can be bought as 100, 100 and 50.
constexpr double kMaxCreditsPerPurchase = 100;
// Applied in both directions, as the range -100,000..100,000.
constexpr double kMaxExportImportLevel = 100000;
constexpr double kMaxAskingPrice = 10000000000.0;
// One development credit costs ten times the worth of a development point.
constexpr double kCreditPriceFactor = 10;

// Commodities are numbered from 1 and k indexes the table directly, without a range check, so
// callers must pass 1..kCommodities.
std::string commodityName(int k) { return std::string(kCommodityNames[static_cast<std::size_t>(k)]); }
// A development worth of 50 would give $500 per credit. The table printed by chooseCommodity
// multiplies by a 10 of its own, so the two factors must change together.
double creditPrice(int k) { return kCreditPriceFactor * kDevelopmentWorth[static_cast<std::size_t>(k)]; }

// "development/credits" right-aligned in 8.
std::string sectorPair(double development, double credits) {
  // Eight is the distance between the AGR, ENE, MET... heads of the status table; change the width
  // and the header lines together.
  return padLeft(numberText(development) + "/" + numberText(credits), 8);
}

// The most of a stock that an amount question may take.
// Mended: a stock in debt, only possible from a damaged file, made the range
// of the question empty, so no answer but Q was ever accepted; the most is
// then 0, which the question answers itself.
double mostOf(double stock) { return stock < 0 ? 0 : stock; }

// "AGR:1,000": a commodity's head and the player's asking price for it.
std::string askingPriceText(const NationRecord& player, int k) {
  return std::string(kCommodityHeads[static_cast<std::size_t>(k)]) + ":" + numberText(player.askingPrice(k));
}

// The debt limit is tested once on entry, the ship embargo again before each purchase. Q at the
// commodity or the amount, or no nation picked, ends the command; a refused deal or an embargoed
// seller only starts the next round.
void buyCommodities(Game& game) {
  Console& con = game.console;
  if (!checkDebtLimit(game)) return;
  for (;;) {
    if (checkShipEmbargo(game)) return;
    showTreasury(game);
    con.menuPrompt("Buy ");
    chooseCommodity(game, false);
    if (game.commandAborted) return;
    const int k = game.currentCommodity;
    con.printLine("(? for sellers list)");
    const std::optional<int> pickedNation = pickNation(game, "Buy from ", PostureFilter::kNeutral, NationView::kPrices);
    if (!pickedNation) return;
    const int seller = *pickedNation;
    NationRecord& from = game.state.nation(seller);
    // checkShipEmbargo looked at ships held against the player; this tests the chosen seller
    // instead, before any amount is asked.
    if (isEmbargoed(game.state, seller)) {
      con.printLine("Sorry, " + from.nationName() + " is currently being embargoed.");
      continue;
    }
    con.question("How many units? ");
    double units = 0;
    // Only the seller's trade stockpile is on offer; its domestic stockpile cannot be bought.
    askNumber(game, units, 0, mostOf(from.tradeStockpile(k)));
    if (game.commandAborted) return;
    // The unit price is worked out for this seller and this buyer rather than read from
    // askingPrice. At $12 a unit, 50 units cost $600.
    double cost = salePrice(game.state, seller, game.state.playerNation, k) * units;
    con.printLine("Cost would be $" + numberText(cost));
    // Intended: beyond the debt limit tested on entry no money check is
    // made; a purchase may drive the treasury into debt.
    con.question("Deal? ");
    if (con.askYesNo()) {
      // Money and goods move by equal amounts on both sides, so the four writes belong together.
      // The goods leave the seller's trade stockpile but enter the buyer's domestic one; they are
      // not on sale again until organizeStockpiles moves them.
      NationRecord& player = game.player();
      player.setTreasury(player.treasury() - cost);
      player.setDomesticStockpile(k, player.domesticStockpile(k) + units);
      from.setTreasury(from.treasury() + cost);
      from.setTradeStockpile(k, from.tradeStockpile(k) - units);
      con.printLine("Done.");
    } else {
      con.printLine("No transaction, then.");
    }
  }
}

// One signed number per commodity holds both directions: 500 exports 500 units, -500 imports 500.
// A nation therefore cannot export and import the same commodity at once.
void exportImportControl(Game& game) {
  Console& con = game.console;
  for (;;) {
    con.menuPrompt("Set export-import levels for ");
    chooseCommodity(game, false);
    if (game.commandAborted) return;
    const int k = game.currentCommodity;
    con.printLine("Negative numbers represent import quotas; positive numbers indicate export.");
    con.question("Import-export level for " + commodityName(k) + ":  ");
    // Starts from the stored level, where the amount questions start from 0, and works on a copy
    // so that Q leaves the record unchanged.
    double level = game.player().exportImportLevel(k);
    askNumber(game, level, -kMaxExportImportLevel, kMaxExportImportLevel);
    if (game.commandAborted) return;
    game.player().setExportImportLevel(k, level);
  }
}

void sendGoods(Game& game) {
  Console& con = game.console;
  if (checkShipEmbargo(game)) return;
  const std::optional<int> pickedNation =
      pickNation(game, "Send commodities to ", PostureFilter::kFriendly, NationView::kStockpiles);
  if (!pickedNation) return;
  const int recipient = *pickedNation;
  NationRecord& player = game.player();
  NationRecord& to = game.state.nation(recipient);
  // The notice grows by one piece per commodity, the first three letters of its name and the
  // amount, joined by "/". A commodity of which nothing is sent is still listed, with 0.
  std::string notice = player.nationName() + " sent you ";
  for (int k = 1; k <= kCommodities; ++k) {
    con.printLine("You have " + numberText(player.domesticStockpile(k)) + " units of " + commodityName(k) + ".");
    con.question("Send how many units? ");
    double units = 0;
    // An answer of 0 moves on to the next commodity; only an abort ends the command.
    askNumber(game, units, 0, mostOf(player.domesticStockpile(k)));
    // Intended: units already sent stay sent, and no notice goes out.
    if (game.commandAborted) return;
    // Goods pass from domestic stockpile to domestic stockpile; trade stocks are not touched on
    // either side.
    to.setDomesticStockpile(k, to.domesticStockpile(k) + units);
    player.setDomesticStockpile(k, player.domesticStockpile(k) - units);
    notice += commodityName(k).substr(0, 3) + ": " + numberText(units);
    if (k < kCommodities) notice += "/";
  }
  // Sent with kNoSender, so the text itself has to name the giving nation, as its opening words
  // do.
  sendMessage(game.state, notice, kNoSender, recipient);
}

// The region is picked once and kept for the whole loop, while the commodity is asked anew each
// round. The debt limit is tested only on entry, so later rounds are not held back by it.
void increaseDevelopment(Game& game) {
  Console& con = game.console;
  if (!checkDebtLimit(game)) return;
  const std::optional<int> pickedRegion =
      pickRegion(game, "Increase development in ", PostureFilter::kSelf, RegionView::kDevelopment);
  if (!pickedRegion) return;
  const int r = *pickedRegion;
  for (;;) {
    con.menuPrompt("Develop ");
    // Passing true and the region makes "?" show that region's levels, prices and credits instead
    // of the plain list of letters.
    chooseCommodity(game, true, r);
    if (game.commandAborted) return;
    const int k = game.currentCommodity;
    showTreasury(game);
    con.question("Buy how many credits? ");
    double credits = 0;
    askNumber(game, credits, 0, kMaxCreditsPerPurchase);
    // Buying 0 credits ends the command just as Q does, and so does refusing the price below.
    if (game.commandAborted || credits <= 0) return;
    double cost = credits * creditPrice(k);
    con.question("Credits will cost $" + numberText(cost) + ".  Do it? ");
    if (!con.askYesNo()) return;
    NationRecord& player = game.player();
    RegionRecord& region = game.state.region(r);
    player.setTreasury(player.treasury() - cost);
    // Only the credits rise here; the region's development level stays as it was.
    region.setCredits(k, region.credits(k) + credits);
  }
}

// Adds both stocks and splits the sum again, so no goods are gained or lost. With 300 domestic and
// 200 trade the total is 500; an answer of 350 leaves 150 for trade.
void organizeStockpiles(Game& game) {
  Console& con = game.console;
  for (;;) {
    con.menuPrompt("Organize ");
    chooseCommodity(game, false);
    if (game.commandAborted) return;
    const int k = game.currentCommodity;
    NationRecord& player = game.player();
    double total = player.domesticStockpile(k) + player.tradeStockpile(k);
    con.printLine("You have " + numberText(total) + " units of " + commodityName(k) + " total.");
    con.question("Place how many in domestic stockpile? ");
    double domestic = 0;
    // For a negative total such as -40 the only amount allowed is 0, and the trade stockpile then
    // takes the whole -40.
    askNumber(game, domestic, 0, mostOf(total));
    if (game.commandAborted) return;
    player.setDomesticStockpile(k, domestic);
    player.setTradeStockpile(k, total - domestic);
    con.printLine("You have " + numberText(player.tradeStockpile(k)) + " units left in your trade stockpile.");
  }
}

void setPrices(Game& game) {
  Console& con = game.console;
  for (;;) {
    NationRecord& player = game.player();
    con.printLine("Your asking price ($) " + askingPriceText(player, kAgriculture) + "   " +
                  askingPriceText(player, kEnergy) + "   " + askingPriceText(player, kMetals) + "   " +
                  askingPriceText(player, kNonmetals));
    con.printLine(askingPriceText(player, kIndustry) + "   " + askingPriceText(player, kTechnology));
    con.menuPrompt("Change price for ");
    chooseCommodity(game, false);
    if (game.commandAborted) return;
    const int k = game.currentCommodity;
    con.printListLine("Sellers list for " + commodityName(k));
    con.printListLine("                       Nation     Volume     Price/unit");
    con.printListLine("                       ======     ======     ==========");
    for (int n = 1; n <= kNations; ++n) {
      // The player's own prices are already printed above the question, so only the other nations
      // are listed as sellers.
      if (n == game.state.playerNation) continue;
      const NationRecord& nation = game.state.nation(n);
      con.printListLine(nationLabel(game.state, n) + formatNumber(nation.tradeStockpile(k), 11) +
                        formatNumber(nation.askingPrice(k), 15));
    }
    con.question("New price? ");
    double price = 0;
    askNumber(game, price, 0, kMaxAskingPrice);
    if (game.commandAborted) return;
    // An answer of 0 keeps the old price, so a price of zero cannot be set here.
    if (price > 0) player.setAskingPrice(k, price);
  }
}

void viewEconomicStatus(Game& game) {
  Console& con = game.console;
  const GameState& state = game.state;
  con.printListLine("                                   Development/Credits");
  con.printListLine("                   Region( #)     AGR     ENE     MET     NON     IND     TEC");
  con.printListLine("                   ==========     ===     ===     ===     ===     ===     ===");
  // One slot more than there are commodities, so that k from 1 can index directly; slot 0 stays
  // unused. The braces start the sums at zero.
  std::array<double, kCommodities + 1> development{}, credits{};
  for (int r = 1; r <= kRegions; ++r) {
    const RegionRecord& region = state.region(r);
    if (region.owner() != state.playerNation) continue;
    std::string row = regionLabel(state, r);
    for (int k = 1; k <= kCommodities; ++k) {
      auto index = static_cast<std::size_t>(k);
      row += sectorPair(region.development(k), region.credits(k));
      development[index] += region.development(k);
      credits[index] += region.credits(k);
    }
    con.printListLine(row);
  }
  // 29 is the width the header gives to the region column, which puts the sums under their
  // sectors.
  std::string total = padLeft("Total:", 29);
  for (int k = 1; k <= kCommodities; ++k)
    total += sectorPair(development[static_cast<std::size_t>(k)], credits[static_cast<std::size_t>(k)]);
  con.printListLine(total);
  con.newLine();
  con.printListLine("                [Stockpiles]     [Monthly levels]");
  con.printListLine("  Commodity   Domestic   Trade   Export   Import   ExIm Price");
  con.printListLine("  =========   ========   =====   ======   ======   ==========");
  const NationRecord& player = state.player();
  for (int k = 1; k <= kCommodities; ++k) {
    double level = player.exportImportLevel(k);
    // Splits the signed level without a branch. A level of 500 gives exports (500+500)/2 = 500 and
    // imports 0; a level of -300 gives exports (300-300)/2 = 0 and imports (300+300)/2 = 300.
    double exports = (std::fabs(level) + level) / 2;
    double imports = (std::fabs(level) - level) / 2;
    con.printListLine(padLeft(commodityName(k), 11) + formatNumber(player.domesticStockpile(k), 11) +
                      formatNumber(player.tradeStockpile(k), 8) + formatNumber(exports, 9) +
                      formatNumber(imports, 9) + formatNumber(player.askingPrice(k), 13));
  }
}

constexpr std::array<std::string_view, 9> kChoices = {
    "    [B]uy commodities",
    "    [E]xport-Import control",
    "    send [G]oods to friendly nation",
    "    [H]elp",
    "    [I]ncrease development levels",
    "    [O]rganize domestic and trade stockpiles",
    "    [P]rices",
    "    [Q]uit to main menu",
    "    [V]iew national economic status",
};

// H, Q and ? are accepted keys but have no handler here; they are left to the menu loop. A new
// command needs an entry here, a line in kChoices, and its letter in both the prompt and the key
// string of kMenu.
constexpr std::array<MenuCommand, 7> kCommands = {{
    {'B', buyCommodities},
    {'E', exportImportControl},
    {'G', sendGoods},
    {'I', increaseDevelopment},
    {'O', organizeStockpiles},
    {'P', setPrices},
    {'V', viewEconomicStatus},
}};

constexpr DepartmentMenu kMenu{"Economic option [B,E,G,H,I,O,P,Q,V,?] ", "BEGHIOPQV?", kChoices, "HELPE", kCommands};

}  // namespace

void runEconomyDepartment(Game& game) { runDepartmentLoop(game, kMenu); }

}  // namespace realm
