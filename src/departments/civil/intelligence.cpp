/*
 * Runs the intelligence menu: spy reports on other nations, the purchase of accuracy, money for
 * nations and arms for rebels. The five reports go through spyReport, which checks the month's
 * allowance, asks for the target, calls the report and then uses up one operation. Most figures in
 * them pass through estimate instead of being printed as stored. The player's accuracy is shared
 * state: increaseAccuracy raises it, intercepted messages are garbled according to it and the menu
 * prompt shows it.
 */
#include "departments/civil/intelligence.hpp"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "console/menu.hpp"
#include "console/numbers.hpp"
#include "departments/civil/economy_shared.hpp"
#include "departments/civil/picker.hpp"
#include "departments/forces/nuclear_tables.hpp"
#include "departments/forces/weapon_tables.hpp"
#include "turn/region_unrest.hpp"
#include "world/arithmetic.hpp"
#include "world/side_stores.hpp"

namespace realm {

namespace {

// The highest level that can be bought, so paid accuracy never reaches 100.
constexpr double kHighestAccuracy = 99;
// Multiplied by the level a point starts from: going from 50 to 51 costs $50,000.
constexpr double kAccuracyPointDollars = 1000;

std::string estimate(Game& game, double value, int width = 0) {
  return estimateNumber(game, value, width);
}

// Whether the player's service fails to keep a covert operation secret.
bool uncovered(Game& game) { return game.random.below(100) < game.player().intelligenceAccuracy(); }

// The frame shared by the spy reports: the monthly allowance, the target,
// and one operation used once the report is shown.
void spyReport(Game& game, std::string_view start, void (*report)(Game&, int)) {
  NationRecord& player = game.player();
  // Tested before the target is asked, so a player without operations left is not led through the
  // choice for nothing.
  if (player.spyOperationsLeft() < 1) {
    game.console.printLine("Too risky to spy any more this month.");
    return;
  }
  const std::optional<int> pickedNation = pickNation(game, start, PostureFilter::kAtWar, NationView::kNames);
  // Leaving the choice of nation costs no operation.
  if (!pickedNation) return;
  const int target = *pickedNation;
  report(game, target);
  // Counted down after the report whatever it found, so an interception that turns up no messages
  // uses an operation too.
  player.setSpyOperationsLeft(player.spyOperationsLeft() - 1);
}

void showMessagesFor(Game& game, int target) {
  Console& con = game.console;
  bool found = false;
  forEachMessageFor(game.state, target, [&](const MessageRecord& message) {
    found = true;
    // Messages stored with kNoSender, such as the aid notices sent from this menu, are shown
    // without a heading.
    if (message.sender() != kNoSender)
      con.printLine("Message from " + game.state.nation(message.sender()).nationName() + ":");
    for (char c : message.text()) {
      // The draw is made anew for each character, so gaps are scattered through the text. Taking
      // below(110) as a draw from 0 to 109, an accuracy of 55 shows about half of the characters,
      // and even 99 shows only about nine in ten.
      if (game.player().intelligenceAccuracy() > game.random.below(110))
        con.print(std::string_view(&c, 1));
      else
        con.print("_");
    }
    con.newLine();
  });
  if (!found) con.printLine("No messages found.");
}

void showDomesticStatus(Game& game, int target) {
  Console& con = game.console;
  GameState& state = game.state;
  const NationRecord& nation = state.nation(target);
  // Intended: the departments rate unrest against the richest nation, not
  // against the average the monthly turn uses.
  double reference = worthPerRegion(state, richestNation(state));
  // Counted beforehand so that the table heads appear only when at least one row will follow.
  if (countRegions(state, target) > 0) {
    // Intended: "controlls" is how this report has always spelt it.
    con.printLine(nation.nationName() + " controlls the following regions:");
    con.printLine("                   Region( #)      Men   Women&Kids   Rebel strength     People");
    con.printLine("                   ==========      ===   ==========   ==============     ======");
    for (int r = 1; r <= kRegions; ++r) {
      const RegionRecord& region = state.region(r);
      if (region.owner() != target) continue;
      std::string row = regionLabel(state, r);
      // Separate += statements fix the order of the estimate calls. Within one long + expression
      // C++ leaves that order open, which matters for calls that take game by non-const reference
      // and may change it.
      row += estimate(game, region.men(), 9);
      row += estimate(game, region.womenAndKids(), 13);
      row += estimate(game, rebelStrength(region), 17);
      // The mood is worked out from the real records and shown as it is, not passed through
      // estimate.
      row += padLeft(unrestWord(regionUnrest(state, r, reference)), 11);
      con.printLine(row);
    }
    con.newLine();
  } else {
    con.printLine(nation.nationName() + " controls no regions.");
  }
  // Outside the branch, so troops and treasury are reported for a nation without regions as well.
  con.printLine("Military population:  " + estimate(game, nation.troops()));
  con.printLine("Treasury:  $" + estimate(game, nation.treasury()));
}

// Follows the layout of viewEconomicStatus, but with development alone, without credits, and
// without a line of totals.
void showEconomics(Game& game, int target) {
  Console& con = game.console;
  GameState& state = game.state;
  const NationRecord& nation = state.nation(target);
  con.printLine(nation.nationName() + " controls the following regions:");
  con.printListLine("                                         [Development]");
  con.printListLine("                   Region( #)   AGR   ENE   MET   NON   IND   TEC");
  con.printListLine("                   ==========   ===   ===   ===   ===   ===   ===");
  for (int r = 1; r <= kRegions; ++r) {
    const RegionRecord& region = state.region(r);
    if (region.owner() != target) continue;
    std::string row = regionLabel(state, r);
    for (int k = 1; k <= kCommodities; ++k) row += estimate(game, region.development(k), 6);
    con.printListLine(row);
  }
  con.newLine();
  con.printListLine("                [Stockpiles]     [Monthly levels]");
  con.printListLine("  Commodity   Domestic   Trade   Export   Import   ExIm Price");
  con.printListLine("  =========   ========   =====   ======   ======   ==========");
  for (int k = 1; k <= kCommodities; ++k) {
    double level = nation.exportImportLevel(k);
    std::string row = padLeft(kCommodityNames[static_cast<std::size_t>(k)], 11);
    row += estimate(game, nation.domesticStockpile(k), 11);
    row += estimate(game, nation.tradeStockpile(k), 8);
    // Splits the signed level into export and import before estimating: -200 gives 0 and 200, and
    // each half gets an estimate of its own.
    row += estimate(game, (std::fabs(level) + level) / 2, 9);
    row += estimate(game, (std::fabs(level) - level) / 2, 9);
    // The asking price is printed exactly, since the sellers list of the economy menu shows it
    // openly anyway.
    row += formatNumber(nation.askingPrice(k), 13);
    con.printListLine(row);
  }
}

void showMilitary(Game& game, int target) {
  const NationRecord& nation = game.state.nation(target);
  // The force kinds from kTroops to kShips are consecutive numbers that also index weaponNames, so
  // their order has to match that table.
  for (int k = kTroops; k <= kShips; ++k)
    game.console.printLine(std::string(weaponNames[static_cast<std::size_t>(k)]) + ":  " +
                           estimate(game, nation.force(k)));
  // Estimated from the nation's real strength, not added up from the lines above, so it need not
  // agree with them.
  game.console.printLine("Total strength:  " + estimate(game, nationForceStrength(nation)));
}

void showNuclearForces(Game& game, int target) {
  const NationRecord& nation = game.state.nation(target);
  for (int k = 1; k <= kNuclearKinds; ++k)
    game.console.printLine(std::string(nuclearWeaponNames[static_cast<std::size_t>(k)]) + ":  " +
                           estimate(game, nation.nuclearForce(k)));
  game.console.printLine("Defense:  " + estimate(game, nation.nuclearDefense()) + "%");
}

}  // namespace

// The five spy commands differ only in the words that open the question and in the report they
// pass. A new report has to take (Game&, int) and should leave the monthly allowance to spyReport.
void interceptCommunications(Game& game) {
  spyReport(game, "Intercept communications of ", showMessagesFor);
}
void spyOnDomesticStatus(Game& game) { spyReport(game, "Spy on domestic status of ", showDomesticStatus); }
void spyOnEconomics(Game& game) { spyReport(game, "Spy on economics of ", showEconomics); }
void spyOnMilitary(Game& game) { spyReport(game, "Spy on military of ", showMilitary); }
void spyOnNuclearForces(Game& game) { spyReport(game, "Spy on nuclear forces of ", showNuclearForces); }

void increaseAccuracy(Game& game) {
  Console& con = game.console;
  NationRecord& player = game.player();
  if (!checkDebtLimit(game)) return;
  showTreasury(game);
  con.printLine("Intelligence is currently at " + numberText(player.intelligenceAccuracy()) +
                "% accuracy.");
  con.question("Increase how many points? ");
  // Mended: an accuracy above 99 read from the file made the range of the
  // question empty, so no answer but Q was ever accepted; nothing can be
  // bought then.
  double most = kHighestAccuracy - player.intelligenceAccuracy();
  if (most < 0) most = 0;
  double points = 0;
  askNumber(game, points, 0, most);
  // Zero points ends the command without a charge, which is also the only possible answer once
  // nothing more can be bought.
  if (game.commandAborted || points == 0) return;
  // Each point is priced at the level it starts from: a, a+1, ..., a+n-1.
  double from = nearest(player.intelligenceAccuracy());
  // The sum of n prices in closed form. Three points from level 50 give 3*50 + 3*2/2 = 153, the
  // same as 50+51+52, and so cost $153,000.
  double cost = kAccuracyPointDollars * (points * from + points * (points - 1) / 2);
  con.printLine("Increase would cost $" + numberText(cost) + ".");
  con.question("Do it? ");
  if (!con.askYesNo()) return;
  // The cost is not compared with the treasury; as with purchases, only the debt limit tested on
  // entry holds spending back. The closing showTreasury tells the player where this leaves the
  // nation.
  player.setTreasury(player.treasury() - cost);
  player.setIntelligenceAccuracy(player.intelligenceAccuracy() + points);
  con.printLine("Intelligence now at " + numberText(player.intelligenceAccuracy()) + "%");
  showTreasury(game);
}

void sendMonetaryAid(Game& game) {
  Console& con = game.console;
  GameState& state = game.state;
  NationRecord& player = game.player();
  // Aid needs money in hand, a stricter rule than the debt limit for purchases. It also keeps the
  // range of the amount question, 0..treasury, from being empty, and the gift cannot push the
  // player into debt.
  if (player.treasury() <= 0) {
    con.printLine("You are in debt");
    return;
  }
  showTreasury(game);
  const std::optional<int> pickedNation =
      pickNation(game, "Send money to ", PostureFilter::kNeutral, NationView::kNames);
  if (!pickedNation) return;
  const int recipient = *pickedNation;
  con.question("Send how much? ");
  double amount = 0;
  askNumber(game, amount, 0, player.treasury());
  if (game.commandAborted) return;
  con.question("Send aid covertly?");
  bool covert = con.askYesNo();

  NationRecord& other = state.nation(recipient);
  player.setTreasury(player.treasury() - amount);
  other.setTreasury(other.treasury() + amount);
  // The short circuit means that uncovered draws a random number only for covert aid; open aid
  // goes straight to the news.
  if (!covert || uncovered(game)) {
    writeNews(state, "* " + player.nationName() + " sent economic aid to " + other.nationName() + ".");
    if (covert) con.printLine("Covert operations uncovered!");
  }
  // The recipient is told who sent the money even when the aid stays covert; secrecy only keeps it
  // out of the news.
  sendMessage(state, player.nationName() + " sent you $" + numberText(amount), kNoSender, recipient);
}

void sendArmsToRebels(Game& game) {
  Console& con = game.console;
  GameState& state = game.state;
  NationRecord& player = game.player();
  const std::optional<int> pickedRegion =
      pickRegion(game, "Send arms to rebels in ", PostureFilter::kNeutral, RegionView::kRebels,
          FilterSense::kNotMyPosture);
  if (!pickedRegion) return;
  const int r = *pickedRegion;
  RegionRecord& region = state.region(r);
  for (int k = kTroops; k <= kShips; ++k) {
    std::string name(weaponNames[static_cast<std::size_t>(k)]);
    con.printLine("Rebels currently have " + numberText(region.rebelForce(k)) + " " + name);
    con.printLine("You currently have " + numberText(player.force(k)) + " " + name);
    con.question("Send how many " + name + "? ");
    double sent = 0;
    // The player's own force is the upper limit, so a kind can be sent down to nothing but not
    // below.
    askNumber(game, sent, 0, player.force(k));
    // Intended: Q or 0 at any kind ends the command at once, so a nation
    // without tanks cannot go on to send planes or ships; what was sent
    // already stays with the rebels, unreported.
    if (game.commandAborted || sent == 0) return;
    // Each kind is moved as soon as its amount is given, before the next one is asked, and the
    // same number leaves the player's force as joins the rebels.
    region.setRebelForce(k, region.rebelForce(k) + sent);
    player.setForce(k, player.force(k) - sent);
  }
  con.question("Send aid covertly?");
  bool covert = con.askYesNo();
  // Arms kept secret end here without a trace in the news. Unlike monetary aid, no message is sent
  // to anyone in either case.
  if (covert && !uncovered(game)) return;
  writeNews(state, "* " + player.nationName() + " sent military aid to rebels in " +
                       region.regionName() + ".");
  if (covert) con.printLine("Covert operations uncovered!");
}

namespace {

constexpr std::array<std::string_view, 10> kIntelligenceChoices = {
    "    monetary [A]id",
    "    [C]ommunications",
    "    [D]omestic intelligence",
    "    [E]conomic intelligence",
    "    [H]elp",
    "    [I]ncrease accuracy",
    "    [M]ilitary intelligence",
    "    [N]uclear intelligence",
    "    [Q]uit",
    "    [S]end arms to rebels in hostile region",
};

// H, Q and ? have no entry because the menu loop is left to deal with them. The letters here must
// also stand in the key string of kIntelligenceMenu and in intelligencePrompt.
constexpr std::array<MenuCommand, 8> kIntelligenceCommands = {{
    {'A', sendMonetaryAid},
    {'C', interceptCommunications},
    {'D', spyOnDomesticStatus},
    {'E', spyOnEconomics},
    {'I', increaseAccuracy},
    {'M', spyOnMilitary},
    {'N', spyOnNuclearForces},
    {'S', sendArmsToRebels},
}};

constexpr DepartmentMenu kIntelligenceMenu = {
    "", "ACDEHIMNQS?", kIntelligenceChoices, "HELPI", kIntelligenceCommands,
};

// The prompt names the accuracy, which command I changes.
std::string intelligencePrompt(Game& game) {
  return "Intelligence (" + numberText(game.player().intelligenceAccuracy()) +
         "%) command [A,C,D,E,H,I,M,N,Q,S,?] ";
}

}  // namespace

// The prompt is passed as a function, not as fixed text, so that it can be built again from the
// current accuracy after increaseAccuracy has changed it.
void runIntelligenceDepartment(Game& game) {
  runDepartmentLoop(game, kIntelligenceMenu, intelligencePrompt);
}

}  // namespace realm
