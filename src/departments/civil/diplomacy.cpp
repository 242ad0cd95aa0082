/*
 * Runs the Diplomacy menu: the tables near the end tie keys to the functions above them, and
 * runDepartmentLoop calls the chosen one with the visit's Game. The commands work straight on the
 * records in game.state, so a change counts as soon as it is set. Each nation keeps its own
 * posture toward every other, so two nations may stand differently toward each other, and a
 * command here touches the far side's posture in just a few cases. What other players should learn
 * goes out as news or as a message.
 */
#include "departments/civil/diplomacy.hpp"

#include <array>
#include <string>
#include <string_view>

#include "console/caller_identity.hpp"
#include "console/menu.hpp"
#include "console/numbers.hpp"
#include "departments/civil/picker.hpp"
#include "world/side_stores.hpp"

namespace realm {

namespace {

// At least Friendly: an ally passes too, so callers need not test for both letters.
bool friendly(char posture) { return posture == 'A' || posture == 'F'; }

// Sets the player's posture toward one nation. player.relation(target) is the player's side and
// other.relation(me) the far side's; keep the two apart when changing a case below.
void changeRelations(Game& game) {
  Console& con = game.console;
  const std::optional<int> pickedNation =
      pickNation(game, "Change diplomatic relations with ", PostureFilter::kAtWar, NationView::kPostures);
  if (!pickedNation) return;
  const int target = *pickedNation;
  NationRecord& player = game.player();
  NationRecord& other = game.state.nation(target);
  const int me = game.state.playerNation;
  char key;
  // "?" lists the postures and asks again. readMenuKey returns no key outside its set, so after
  // this loop Q is the one key without a case of its own.
  for (;;) {
    con.menuPrompt("New diplomatic posture toward " + other.nationName() + " [A,F,H,N,Q,W,?] ");
    key = con.readMenuKey("AFHNWQ?");
    if (key != '?') break;
    for (std::string_view line : {"[A]llied", "[F]riendly", "[H]ostile", "[N]eutral", "[Q]uit", "at [W]ar"})
      con.printListLine(line);
  }
  switch (key) {
    case 'A':
      // An alliance needs the other side to be at least Friendly already.
      if (friendly(other.relation(me)))
        player.setRelation(target, 'A');
      else
        con.printLine(other.nationName() + " is not friendly towards you.");
      break;
    // The key is itself the posture letter that is stored. Neither needs the other side's consent,
    // and its posture stays as it was.
    case 'F':
    case 'N': player.setRelation(target, key); break;
    case 'H':
      player.setRelation(target, 'H');
      // A far side that was Allied or Friendly falls back to Neutral: its 'A' becomes 'N', while
      // an 'H' or 'W' stays.
      if (friendly(other.relation(me))) other.setRelation(me, 'N');
      break;
    case 'W':
      // Stops a repeated declaration before the news line and before the attacks left are set to 1
      // again.
      if (player.relation(target) == 'W') {
        con.printLine("Already at war.");
        break;
      }
      player.setRelation(target, 'W');
      // The far side is not put at war by this; it merely stops being friendly, as under Hostile.
      if (friendly(other.relation(me))) other.setRelation(me, 'N');
      writeNews(game.state, "* " + player.nationName() + " declared war on " + other.nationName());
      // Intended: a declaration leaves exactly one attack for the month,
      // whatever allowance was left before it.
      player.setAttacksLeft(1);
      break;
    default: break;  // Q: nothing changes
  }
}

void changeName(Game& game) {
  Console& con = game.console;
  NationRecord& player = game.player();
  const std::string old = player.nationName();
  con.menuPrompt("Enter new name for " + old + ":  ");
  std::string name = con.readName();
  // Enter alone gives an empty name and so ends here too, before anything is written.
  if (name.size() < 3) {
    con.printLine("Aborted.  Name must be at least 3 characters.");
    return;
  }
  con.printLine("New name will be " + name);
  con.question("Is this what you want? ");
  // Enter counts as No, so the new name needs a typed Y.
  if (!con.askYesNo()) return;
  // Intended: the new name is not checked against the other nations' names;
  // the pickers choose the higher number when two nations share one.
  writeNews(game.state, old + " changed its name to " + name + ".");
  player.setNationName(name);
}

// Writes two news lines, first who speaks, then the text behind "--- "; an empty text leaves
// before either is written, so no heading stands alone.
void makeAnnouncement(Game& game) {
  Console& con = game.console;
  con.printLine("Announcement (75 characters, RETURN aborts): ");
  std::string text = con.readTextLine(75);
  if (text.empty()) {
    con.printLine("Aborted.");
    return;
  }
  writeNews(game.state, game.player().nationName() + " made an announcement:");
  writeNews(game.state, "--- " + text);
}

// Unlike an announcement this reaches one nation through sendMessage and writes no news.
void sendPrivateMessage(Game& game) {
  Console& con = game.console;
  const std::optional<int> pickedNation =
      pickNation(game, "Send message to ", PostureFilter::kAtWar, NationView::kPostures);
  if (!pickedNation) return;
  const int recipient = *pickedNation;
  con.printLine("Type in message now (75 characters, RETURN to abort):");
  std::string text = con.readTextLine(75);
  if (text.empty()) {
    con.printLine("Aborted.");
    return;
  }
  sendMessage(game.state, text, game.state.playerNation, recipient);
}

// Goes through all regions once for each nation; a nation without land shows its heading and
// nothing below it.
void listNations(Game& game) {
  Console& con = game.console;
  for (int n = 1; n <= kNations; ++n) {
    con.setColour(2);
    con.printListLine(game.state.nation(n).nationName() + " controls:");
    // printListLine sends straight to the terminal and, unlike print, does not reset the colour at
    // the line end, so it is reset by hand.
    con.setColour(0);
    for (int r = 1; r <= kRegions; ++r)
      if (game.state.region(r).owner() == n) con.printListLine("   " + game.state.region(r).regionName());
  }
}

std::string_view postureMark(char posture) {
  switch (posture) {
    case 'A': return "A";
    case 'F': return "F";
    case 'N': return ".";
    case 'H': return "H";
    case 'W': return "W";
    case 'S': return " ";
    default: return "?";  // a posture the game never stores
  }
}

// Row i, column j shows what nation i declares toward nation j, so the cell mirrored across the
// diagonal may differ. Red marks the player's whole row and, in the other rows, the player's
// column.
void viewRelationships(Game& game) {
  Console& con = game.console;
  const int me = game.state.playerNation;
  // The column numbers are fixed text for 20 nations, those from 10 on read downwards. A label of
  // 29 plus 3 blanks puts nation 1 in column 33, and each further nation stands 2 columns on, so
  // nation 12 is in column 55.
  con.printLine("                       Nation   1 2 3 4 5 6 7 8 9 1 1 1 1 1 1 1 1 1 1 2");
  con.printLine("                       ======                     0 1 2 3 4 5 6 7 8 9 0");
  for (int i = 1; i <= kNations; ++i) {
    const bool own = i == me;
    if (own) con.setColour(4);
    con.printRaw(nationLabel(game.state, i) + "   ");
    for (int j = 1; j <= kNations; ++j) {
      // The player's own row is left out because it is red already; the reset after a marked cell
      // would end the red in mid-row.
      const bool mark = !own && j == me;
      if (mark) con.setColour(4);
      con.printRaw(std::string(postureMark(game.state.nation(i).relation(j))) + " ");
      if (mark) con.setColour(0);
    }
    if (own) con.setColour(0);
    con.newLine();
  }
  con.printListLine("A=Allied F=Friendly .=Neutral H=Hostile W=Warring");
}

void abdicate(Game& game) {
  Console& con = game.console;
  con.printLine("If you really wish to abdicate, type \"I'M A QUITTER\"");
  // 13 is the exact length of the phrase. Letters are raised as they are typed, so lower case
  // matches as well.
  std::string answer = con.readUpperLine(13);
  if (answer == "I'M A QUITTER") {
    NationRecord& player = game.player();
    // A nation that still holds regions is marked leaderless, one without land abdicated.
    bool holdsLand = countRegions(game.state, game.state.playerNation) > 0;
    player.setLeaderName(holdsLand ? kLeaderless : kAbdicated);
    // The bar goes by the caller's identity, not the nation: a display name "AB CD" is barred as
    // "Ab Cd #1".
    barCaller(game.state, callerIdentity(con.displayName()));
    con.printLine("Now slink off to the main menu and hit \"Q\"");
    // Intended: the visit goes on for the nation given up until the caller
    // quits; only the new leaderName is saved with the world.
    return;
  }
  // Mended: the hidden word is a setting; with none (empty) the command is
  // off, and an empty answer never matches it.
  if (!game.sysopWord.empty() && answer == game.sysopWord) {
    // Under shared play a nation another caller plays now stays theirs.
    if (const std::optional<int> nation = pickNation(game, "Run ", PostureFilter::kAtWar, NationView::kNames)) {
      // With the world held alone the number is simply set. Under shared play switchNation decides
      // and prints its own line when it refuses, so its result is not looked at.
      if (game.shared == nullptr)
        game.state.playerNation = *nation;
      else
        game.shared->switchNation(game, *nation);
    }
  }
}

constexpr std::array<std::string_view, 9> kChoices = {
    "    [A]bdicate",       "    [C]hange country's name", "    [D]iplomatic relations",
    "    [H]elp",           "    [L]ist nations",          "    [M]ake announcement",
    "    [Q]uit to main menu", "    [S]end message",      "    [V]iew global relationships",
};

// H, Q and ? have no entry because the menu loop answers them itself. A new command needs its key
// in kMenu's key string too, or readMenuKey will not accept it.
constexpr std::array<MenuCommand, 7> kCommands = {{
    {'A', abdicate},
    {'C', changeName},
    {'D', changeRelations},
    {'L', listNations},
    {'M', makeAnnouncement},
    {'S', sendPrivateMessage},
    {'V', viewRelationships},
}};

constexpr DepartmentMenu kMenu{"Diplomacy command [A,C,D,H,L,M,Q,S,V,?] ", "ACDHLMQSV?", kChoices, "HELPD",
                               kCommands};

}  // namespace

void runDiplomacyDepartment(Game& game) { runDepartmentLoop(game, kMenu); }

}  // namespace realm
