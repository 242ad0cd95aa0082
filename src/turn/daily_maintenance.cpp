#include "turn/daily_maintenance.hpp"

#include "console/numbers.hpp"
#include "league/packet.hpp"
#include "league/world_report.hpp"
#include "turn/nation_budget.hpp"
#include "turn/production.hpp"
#include "turn/region_unrest.hpp"
#include "turn/trade.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {

namespace {

// One calendar month on: the month heading of the news, and at the turn of
// the year the new year's paper.
void advanceCalendar(GameState& state) {
  WorldRecord& world = state.world;
  world.setMonth(world.month() + 1);
  startNewsMonth(state, world.month());
  if (world.month() > 12) {
    world.setMonth(1);
    world.setYear(world.year() + 1);
    startNewsYear(state);
    refreshGameDate(state);
  }
}

// Intended: radiation and fallout fall by a point a month in January and
// February only (month / 3 is 0), and never below 0.
void decayRadiation(WorldRecord& world) {
  if (world.month() / 3 != 0) return;
  if (world.radiationLevel() >= 1) world.setRadiationLevel(world.radiationLevel() - 1);
  if (world.falloutCover() >= 1) world.setFalloutCover(world.falloutCover() - 1);
}

// The headlines of the month the turn closes, read before it starts a new
// one; none without a league. The report carries the first of them only,
// so the paper is read no further than those.
std::vector<std::string> closingMonthNews(const Game& game) {
  if (!game.league) return {};
  return readNewsFromMonth(game.state, kThisYearFile, game.state.world.month(), league::kMaxHeadlines);
}

// In a league, the world after the turn goes out as this world's report,
// in the turn's own commit. A league file that cannot be read costs the
// month's report, never the turn.
void queueLeagueReport(Game& game, std::vector<std::string> headlines, std::size_t turnNewsFrom) {
  if (!game.league) return;
  const std::vector<NewsLine>& turnNews = game.state.held.thisYear.lines;
  for (std::size_t i = turnNewsFrom; i < turnNews.size(); ++i) headlines.push_back(turnNews[i].line());
  const CalendarDate today = game.clock.today();
  try {
    league::queueWorldReport(game.state, *game.league, headlines, league::dateText(today.year, today.month, today.day));
  } catch (const league::LeagueFileError& error) {
    if (game.tellSysop) game.tellSysop(std::string("No league report this month: ") + error.what());
  }
}

}  // namespace

void runDailyMaintenance(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  // Any difference from today's text, a later or an earlier day or another
  // form, runs exactly one month.
  const std::string today = todayText(game.clock);
  if (today == state.world.maintenanceDate()) return;

  // The news, messages and new year's paper of the turn are held with the
  // visit's, for the save of the world it produces.
  std::vector<std::string> headlines = closingMonthNews(game);

  console.clearScreen();
  console.printLine("Running Daily Maintenance");
  console.printLine("-------------------------");
  console.printLine("Changing date . . . ");
  state.world.setMaintenanceDate(today);
  advanceCalendar(state);
  decayRadiation(state.world);
  const std::size_t turnNewsFrom = state.held.thisYear.lines.size();

  console.printLine("Developing new commodities . . .");
  produceCommodities(state);
  console.printLine("Trading commodities . . . (could take a while)");
  tradeCommodities(game);

  console.print("Updating nation   ");
  updateNations(game);
  console.newLine();

  // updateRegions takes the mean worth per region before its first region.
  console.print("Updating region   ");
  updateRegions(game);
  console.newLine();

  console.printLine("Ok, all done.");
  recomputeWorldPopulation(state);
  queueLeagueReport(game, std::move(headlines), turnNewsFrom);

  // Mended: a visit that ended without saving after the month was processed
  // let the next caller process the same month again, writing its heading,
  // revolt news and messages twice. The whole game is saved as soon as the
  // turn has run, the caller's admission included, in one commit with what
  // the turn held back.
  saveWorld(state);
}

bool maintenanceDue(const Game& game) { return todayText(game.clock) != game.state.world.maintenanceDate(); }

}  // namespace realm
