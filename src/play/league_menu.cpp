/*
 * Runs the league department as a menu loop over its commands for standings, foreign press, world
 * table and letters. Each command reads the league afresh through readLeague and ends at once when
 * that gives none, the caller having been told there. Numbered choices go through askChoice, where
 * 0 means abort. Only writeLetter adds anything to the league, through queueLetter. The commands
 * dereference game.league unchecked, so the department may be entered only when it is set.
 */
#include "play/league_menu.hpp"

#include <array>
#include <optional>

#include "console/menu.hpp"
#include "console/numbers.hpp"
#include "league/league_table.hpp"
#include "league/world_report.hpp"

namespace realm {

namespace {

using league::LeagueState;

// The league as the next save leaves it; none, with a line to the caller,
// when its file cannot be read.
std::optional<LeagueState> readLeague(Game& game) {
  try {
    return league::pendingLeagueState(game.state);
  } catch (const league::LeagueFileError&) {
    // Only LeagueFileError becomes a line and an empty result; any other exception passes on to
    // whoever runs the command.
    game.console.printLine("The league's records cannot be read right now.");
    return std::nullopt;
  }
}

// The clock's date, not the world's; day 0 when dayNumber gives none.
long long todayNumber(Game& game) {
  const CalendarDate today = game.clock.today();
  return league::dayNumber(league::dateText(today.year, today.month, today.day)).value_or(0);
}

// A number from 1 to `count`, asked after `question`; 0 when the caller
// aborts or there is nothing to choose.
int askChoice(Game& game, const std::string& question, int count) {
  if (count == 0) return 0;
  game.console.question(question);
  double choice = 0;
  askNumber(game, choice, 0, count);
  // A typed 0 and an abort both come back as 0, so callers test for that alone. The cast drops a
  // fraction: 2.7 would choose 2.
  return game.commandAborted ? 0 : static_cast<int>(choice);
}

// The top of the league and the caller's place on one screen; the whole
// table, paged, when the caller asks for it.
void showStandings(Game& game) {
  std::optional<LeagueState> state = readLeague(game);
  if (!state) return;
  const league::Standings standings = league::leagueStandings(*game.league, *state);
  const std::optional<std::size_t> place =
      league::standingOf(standings, game.league->settings.world, game.state.playerNation);
  showPagedList(game, league::standingsScreenLines(standings, place));
  if (!league::standingsScreenShort(standings, place)) return;
  game.console.question("See the whole table? ");
  if (game.console.askYesNo()) showPagedList(game, league::standingsLines(standings));
}

// The other worlds, numbered; then the chosen world's headlines.
void showPress(Game& game) {
  std::optional<LeagueState> state = readLeague(game);
  if (!state) return;
  const std::vector<league::PressWorld> worlds = league::pressWorlds(*game.league, *state);
  if (worlds.empty()) {
    game.console.printLine("No news from the other boards yet.");
    return;
  }
  showPagedList(game, league::pressListLines(worlds));
  const int choice = askChoice(game, "Which world's news (0 aborts)? ", static_cast<int>(worlds.size()));
  if (choice == 0) return;
  // Answers count from 1 and the vector from 0: with three worlds, 3 picks worlds[2].
  showPagedList(game, league::pressLines(worlds[static_cast<std::size_t>(choice - 1)]));
}

void showWorlds(Game& game) {
  if (std::optional<LeagueState> state = readLeague(game))
    showPagedList(game, league::worldTableLines(*game.league, *state, todayNumber(game)));
}

void writeLetter(Game& game) {
  std::optional<LeagueState> state = readLeague(game);
  if (!state) return;
  const league::LeagueBoard& board = *game.league;
  Console& con = game.console;
  // The boards whose worlds have reported, so their nations are known.
  std::vector<const league::RosterWorld*> boards;
  for (const league::RosterWorld& world : board.roster.worlds) {
    auto found = state->worlds.find(world.tag);
    // The tests run left to right, so found is dereferenced only when the tag has an entry. The
    // pointers lead into the roster, which must not change while boards is in use.
    if (world.tag != board.settings.world && found != state->worlds.end() && found->second.report) boards.push_back(&world);
  }
  if (boards.empty()) {
    con.printLine("No other board has reported yet.");
    return;
  }
  for (std::size_t i = 0; i < boards.size(); ++i) con.printListLine(padLeft(std::to_string(i + 1), 3) + "  " + boards[i]->board);
  const int boardChoice = askChoice(game, "Which board (0 aborts)? ", static_cast<int>(boards.size()));
  if (boardChoice == 0) return;
  const league::RosterWorld& to = *boards[static_cast<std::size_t>(boardChoice - 1)];
  // The lookup cannot fail: a world entered boards only if the state, unchanged since, holds its
  // tag with a report.
  const league::WorldReport& report = *state->worlds.at(to.tag).report->report;
  for (const league::ReportNation& nation : report.nations)
    con.printListLine(padLeft(std::to_string(nation.number), 3) + "  " + nation.name +
                      (nation.ruler ? "" : " (leaderless)"));
  // The answer is the nation's own number, not its place in the list, so the bound is kNations.
  const int nationChoice = askChoice(game, "Which nation (0 aborts)? ", kNations);
  if (nationChoice == 0) return;
  const std::string label = league::letterLabel(game.player().nationName(), board.ownWorld().board);
  // Both sizes become int before the subtraction so that a long label gives a negative room. Were
  // the width 70 and the label 75, room would be -5 and the test below would catch it; unsigned
  // arithmetic would wrap to a huge number.
  const int room = static_cast<int>(league::kLetterWidth) - static_cast<int>(label.size());
  if (room <= 0) {
    con.printLine("Your nation's name and board leave no room for a letter.");
    return;
  }
  con.printLine("Type in letter now (" + std::to_string(room) + " characters, RETURN to abort):");
  const std::string text = con.readTextLine(room);
  if (text.empty()) return;
  const CalendarDate today = game.clock.today();
  try {
    league::queueLetter(game.state, board,
                        league::Letter{.fromNation = game.state.playerNation,
                                       .fromName = game.player().nationName(),
                                       .toWorld = to.tag,
                                       .toNation = nationChoice,
                                       .text = text},
                        league::dateText(today.year, today.month, today.day));
  } catch (const league::LeagueFileError&) {
    con.printLine("The league's outbox cannot be read right now; the letter was not sent.");
    return;
  }
  con.printLine("Letter sent to " + to.board + ".");
}

constexpr std::array<std::string_view, 6> kChoices = {
    "    [H]elp",         "    foreign [P]ress", "    [Q]uit to main menu",
    "    [S]tandings",    "    [T]he worlds",    "    [W]rite a letter",
};

constexpr std::array<MenuCommand, 4> kCommands = {{
    {'P', showPress},
    {'S', showStandings},
    {'T', showWorlds},
    {'W', writeLetter},
}};

// H, Q and ? are accepted keys without an entry in kCommands, so the shared menu loop has to
// handle them. A new command needs its key in the prompt, the key string, kChoices and kCommands
// alike.
constexpr DepartmentMenu kMenu{"League command [H,P,Q,S,T,W,?] ", "HPQSTW?", kChoices, "HELPL", kCommands};

}  // namespace

void runLeagueDepartment(Game& game) { runDepartmentLoop(game, kMenu); }

void showPagedList(Game& game, const std::vector<std::string>& lines) {
  game.console.clearScreen();
  for (const std::string& line : lines) game.console.printListLine(line);
}

}  // namespace realm
