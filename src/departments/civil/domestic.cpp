/*
 * Runs the Domestic menu, through which a player governs the regions the nation owns: spending,
 * taxes, ceding land, moving people, fighting rebels and a status report. A command first picks
 * its region or asks its bounded numbers, then writes the region and nation records in place;
 * leaving at a region or nation question changes nothing. Civilians and rebels are kept with the
 * region, while troops, rates and treasury belong to the nation, and the reports here join the
 * two.
 */
#include "departments/civil/domestic.hpp"

#include <array>
#include <string>
#include <string_view>

#include "console/menu.hpp"
#include "console/numbers.hpp"
#include "departments/civil/economy_shared.hpp"
#include "departments/civil/picker.hpp"
#include "departments/forces/battle.hpp"
#include "turn/region_unrest.hpp"
#include "world/side_stores.hpp"

namespace realm {

namespace {

// The weight of rebels in a battle; it also spares the army the minimum
// losses of a battle between nations.
constexpr double kRebelWeight = 2;

constexpr std::array<std::string_view, 8> kDomesticChoices = {
    "    [A]djust per capita expenditures",
    "    [C]ede region",
    "    [H]elp",
    "    [M]ove people",
    "    [Q]uit",
    "    attack [R]ebels",
    "    [T]ax rate",
    "    [V]iew domestic status",
};

// The functions are defined further down, outside the unnamed namespace. The order of entries does
// not matter, as the menu looks them up by key.
constexpr std::array<MenuCommand, 6> kDomesticCommands = {{
    {'A', adjustSocialSpending},
    {'C', cedeRegion},
    {'M', movePeople},
    {'R', attackRebels},
    {'T', setTaxRate},
    {'V', viewDomesticStatus},
}};

constexpr DepartmentMenu kDomesticMenu{"Domestic command [A,C,H,M,Q,R,T,V,?] ", "ACHMQRTV?",
                                       kDomesticChoices, "HELPS", kDomesticCommands};

// Lists every region the player owns, also those whose rebel counts are all zero. The label takes
// 29 columns and the numbers 9, 8, 9 and 8, which must match the heading.
void showInsurgencies(Game& game) {
  Console& con = game.console;
  const GameState& state = game.state;
  con.printLine("Insurgencies in " + game.player().nationName() + ":");
  con.printLine("                   Region( #)   Troops   Tanks   Planes   Ships");
  con.printLine("                   ==========   ======   =====   ======   =====");
  for (int r = 1; r <= kRegions; ++r) {
    const RegionRecord& region = state.region(r);
    if (region.owner() != state.playerNation) continue;
    con.printLine(regionLabel(state, r) + formatNumber(region.rebelForce(kTroops), 9) +
                  formatNumber(region.rebelForce(kTanks), 8) +
                  formatNumber(region.rebelForce(kPlanes), 9) +
                  formatNumber(region.rebelForce(kShips), 8));
  }
}

}  // namespace

void runDomesticDepartment(Game& game) { runDepartmentLoop(game, kDomesticMenu); }

// Adds the men, women and children of the player's regions, then the nation's troops once, since
// they are not kept by region. Regions with 100 men and 150 others and an army of 50 give 300;
// rebels are not counted.
void showNationalPopulation(Game& game) {
  const GameState& state = game.state;
  double people = 0;
  for (int r = 1; r <= kRegions; ++r) {
    const RegionRecord& region = state.region(r);
    if (region.owner() == state.playerNation) people += region.men() + region.womenAndKids();
  }
  people += game.player().troops();
  game.console.printLine("National population is " + numberText(people));
}

void adjustSocialSpending(Game& game) {
  Console& con = game.console;
  NationRecord& nation = game.player();
  showTreasury(game);
  showNationalPopulation(game);
  con.printLine("Current social expenditure is $" + numberText(nation.socialSpending()) +
                " per person per month.");
  con.question("Enter new rate:  ");
  // Starts from the present rate because askNumber puts this value back on Q; storing it
  // afterwards then changes nothing, and commandAborted needs no test. Enter alone counts as 0,
  // not as keeping the rate.
  double rate = nation.socialSpending();
  askNumber(game, rate, 0, 20);
  nation.setSocialSpending(rate);
}

void setTaxRate(Game& game) {
  Console& con = game.console;
  NationRecord& nation = game.player();
  con.printLine("Current tax rate is " + numberText(nation.taxRate()) + "%");
  con.question("Enter new rate:  ");
  // Holds the old rate for Q in the same way as the spending question; the bounds are whole
  // percents from 0 to 100.
  double rate = nation.taxRate();
  askNumber(game, rate, 0, 100);
  nation.setTaxRate(rate);
}

// Hands a region to another nation. Both questions come before the first change, and the receiver
// is told but not asked.
void cedeRegion(Game& game) {
  GameState& state = game.state;
  const std::optional<int> pickedRegion = pickRegion(game, "Cede ", PostureFilter::kSelf, RegionView::kWorth);
  if (!pickedRegion) return;
  const int r = *pickedRegion;
  RegionRecord& region = state.region(r);
  const std::optional<int> pickedNation =
      pickNation(game, "Release " + region.regionName() + " to ", PostureFilter::kAtWar, NationView::kRegions);
  if (!pickedNation) return;
  const int receiver = *pickedNation;
  // Only the owner is changed here; the people and rebels stay in the region's record and so pass
  // over with it.
  region.setOwner(receiver);
  const std::string giver = game.player().nationName();
  // The receiver gets a message of its own, and the news tells everyone else.
  sendMessage(state, giver + " signed " + region.regionName() + " over to you.", 21, receiver);
  writeNews(state, giver + " ceded " + region.regionName() + " to " +
                       state.nation(receiver).nationName());
}

// Moves civilians between two of the player's regions. Both amounts and the destination are
// settled before any record is written, so leaving at any question moves nobody.
void movePeople(Game& game) {
  Console& con = game.console;
  GameState& state = game.state;
  const std::optional<int> pickedRegion =
      pickRegion(game, "Move people from ", PostureFilter::kSelf, RegionView::kPeople);
  if (!pickedRegion) return;
  const int from = *pickedRegion;
  RegionRecord& source = state.region(from);
  con.question("Migrate how many men [" + numberText(source.men()) + "]: ");
  double men = 0;
  // The region's own count is the upper bound, so the subtraction below cannot take more than is
  // there. When that bound is 0, askNumber prints it and waits for no answer.
  askNumber(game, men, 0, source.men());
  // Q leaves the amount at 0, which is also a valid answer, so only the flag tells the two apart.
  // The menu loop clears it after the command.
  if (game.commandAborted) return;
  con.question("Migrate how many women and children [" + numberText(source.womenAndKids()) + "]: ");
  double others = 0;
  askNumber(game, others, 0, source.womenAndKids());
  if (game.commandAborted) return;
  const std::optional<int> destinationPicked =
      pickRegion(game, "Move people to ", PostureFilter::kSelf, RegionView::kPeople);
  if (!destinationPicked) return;
  const int to = *destinationPicked;
  // With 100 men here, 10 there and 40 moved, the regions end with 60 and 50. Picking the same
  // region again leaves its numbers alone, though the closing line is still printed.
  if (to != from) {
    RegionRecord& destination = state.region(to);
    source.setMen(source.men() - men);
    source.setWomenAndKids(source.womenAndKids() - others);
    destination.setMen(destination.men() + men);
    destination.setWomenAndKids(destination.womenAndKids() + others);
  }
  con.printLine("The long march begins. . .");
}

// Fights the rebels of one owned region with the nation's whole army: copies of both forces go
// into the battle, come back into the records, and then the outcome is settled.
void attackRebels(Game& game) {
  Console& con = game.console;
  GameState& state = game.state;
  showInsurgencies(game);
  int r = 0;
  // A region without rebel strength is asked for again, so the battle never starts against nobody;
  // an empty pick is the way out.
  do {
    const std::optional<int> picked = pickRegion(game, "Attack rebels in ", PostureFilter::kSelf, RegionView::kRebels);
    if (!picked) return;
    r = *picked;
  } while (rebelStrength(state.region(r)) <= 0);
  RegionRecord& region = state.region(r);
  NationRecord& nation = game.player();
  // These are working copies; the losses count only once both are stored back below.
  ForceArray army = nationForces(nation);
  ForceArray rebels = regionRebels(region);
  const BattleOutcome outcome = fightBattle(game, army, rebels, kRebelWeight);
  // Both sides are stored before the outcome is settled: revoltRegion gets just the region's
  // number, so it can see the battle's losses only in the records.
  storeNationForces(nation, army);
  storeRegionRebels(region, rebels);
  switch (outcome) {
    case BattleOutcome::kVictory:
      con.printLine("The rebel forces are routed into chaos and disband!");
      // Replaces the survivors stored above with an empty force, so a victory ends the revolt here
      // even when some rebels lived through the battle.
      storeRegionRebels(region, ForceArray{});
      break;
    case BattleOutcome::kDefeat:
      con.printLine("The rebel forces crush the national army and win freedom for their region.");
      // Intended: the region revolts as it would in the monthly turn, with
      // its news lines, new owner and the rebels joining that owner, but the
      // turn's two messages to the old and the new owner are not sent.
      revoltRegion(game, r);
      // The owner is read after the revolt and so names the nation the region joined, not the
      // player's.
      con.printLine(region.regionName() + " allies itself with " +
                    state.nation(region.owner()).nationName() + ".");
      break;
    // Owner and remaining rebels stay as they are; the losses of both sides were stored above and
    // stand.
    case BattleOutcome::kStalemate:
      con.printLine("The rebels sign a temporary truce.");
      break;
  }
  // Reached after each of the three outcomes; leaving at the region question has changed no forces
  // and skips it.
  recomputeWorldPopulation(state);
}

void viewDomesticStatus(Game& game) {
  Console& con = game.console;
  GameState& state = game.state;
  const NationRecord& nation = game.player();
  // The worth per region of the richest nation is the yardstick for the unrest of each region
  // below. It is the same for all of them, so it is worked out once before the loop.
  double reference = worthPerRegion(state, richestNation(state));
  // A nation without land gets a single line instead of a heading over an empty table.
  if (countRegions(state, state.playerNation) > 0) {
    con.printLine(nation.nationName() + " controls the following regions:");
    con.printListLine("                   Region( #)      Men   Women&Kids   Rebels      People");
    con.printListLine("                   ==========      ===   ==========   ========    ======");
    for (int r = 1; r <= kRegions; ++r) {
      const RegionRecord& region = state.region(r);
      if (region.owner() != state.playerNation) continue;
      // The columns after the label are 9, 13, 9 and 12 wide, as in the heading. The last one,
      // "People", holds a word for the region's unrest, not a number.
      con.printListLine(regionLabel(state, r) + formatNumber(region.men(), 9) +
                        formatNumber(region.womenAndKids(), 13) + formatNumber(rebelStrength(region), 9) +
                        padLeft(unrestWord(regionUnrest(state, r, reference)), 12));
    }
    con.newLine();
  } else {
    con.printLine(nation.nationName() + " controls no regions.");
  }
  // These troops are also part of the national population printed next, so the two figures must
  // not be added.
  con.printLine("Military population:  " + numberText(nation.troops()));
  showNationalPopulation(game);
  showTreasury(game);
  con.printLine("Social expenditures per capita:  $" + numberText(nation.socialSpending()));
  con.printLine("Tax rate:  " + numberText(nation.taxRate()) + "%");
  checkShipEmbargo(game);
}

}  // namespace realm
