#include "departments/civil/picker.hpp"

#include <array>
#include <string>

#include "console/numbers.hpp"
#include "turn/sale_price.hpp"

namespace realm {

namespace {

// Filters from the narrowest to the widest: a posture of one rank passes
// every filter of that rank or wider.
int filterRank(char letter) {
  switch (letter) {
    case 'A': return 1;
    case 'F': return 2;
    case 'N': return 3;
    case 'H': return 4;
    case 'W': return 5;
    default: return 0;
  }
}

bool normalOutcome(char posture, char filter) {
  if (posture == 'S') return filter == 'S';
  if (posture == 'W') return filter == 'W';
  int rank = filterRank(posture);
  if (rank == 0) return true;  // an unknown posture passes every filter
  int wanted = filterRank(filter);
  return wanted != 0 && wanted >= rank;
}

// Minuteman silos + 10 x MX silos + 10 x submarines + 5 x bombers + 30 x
// space platforms.
// Intended: a bomber counts 5 here although it fires 7 warheads in an attack.
double warheadCount(const NationRecord& nation) {
  return nation.nuclearForce(kMinutemanSilos) + 10 * nation.nuclearForce(kMxSilos) +
         10 * nation.nuclearForce(kSubmarines) + 5 * nation.nuclearForce(kBombers) +
         30 * nation.nuclearForce(kSpacePlatforms);
}

// A whole number in decimal, with an optional sign and nothing else.
bool parseWholeNumber(const std::string& text, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
    if (result > 1000000) return false;  // far beyond any number asked for
  }
  value = static_cast<int>(negative ? -result : result);
  return true;
}

using CandidateTable = std::array<bool, kRegions + 1>;

void listNations(Game& game, const CandidateTable& candidates, char view) {
  Console& con = game.console;
  const GameState& state = game.state;
  const int me = state.playerNation;
  switch (view) {
    case 'I': break;
    case 'D':
      con.printLine("                   Nation( #)   You   Them");
      con.printLine("                    =========   ===   ===");
      break;
    case 'E':
      con.printLine("                   Nation( #)   Your Embargo   Their Embargo");
      con.printLine("                    =========   ============   =============");
      break;
    case 'W':
      con.printLine("                   Nation( #)   Warheads");
      con.printLine("                    =========   ========");
      break;
    case 'R':
      con.printLine("                   Nation( #)   Regions");
      con.printLine("                    =========   =======");
      break;
    case 'C':
      con.printLine("                   Nation( #)   AGR   ENE   MET   NON   IND   TEC");
      con.printLine("                    =========   ===   ===   ===   ===   ===   ===");
      break;
    case 'P':
      con.printLine("                   Nation( #)   Price/unit   Volume");
      con.printLine("                    =========   ==========   ======");
      break;
    default: return;
  }
  for (int n = 1; n <= kNations; ++n) {
    if (!candidates[static_cast<std::size_t>(n)]) continue;
    const NationRecord& nation = state.nation(n);
    std::string row = nationLabel(state, n);
    switch (view) {
      case 'D':
        row += padLeft(std::string(1, state.player().relation(n)), 6);
        row += padLeft(std::string(1, nation.relation(me)), 6);
        break;
      case 'E':
        row += formatNumber(state.player().embargoShips(n), 15);
        row += formatNumber(nation.embargoShips(me), 16);
        break;
      case 'W': row += estimateNumber(game, warheadCount(nation), 11); break;
      case 'R': row += formatNumber(countRegions(state, n), 10); break;
      case 'C':
        for (int k = 1; k <= kCommodities; ++k) row += estimateNumber(game, nation.domesticStockpile(k), 6);
        break;
      case 'P': {
        int k = game.currentCommodity;
        if (!(nation.tradeStockpile(k) > 0)) continue;
        row += formatNumber(salePrice(state, n, me, k), 13);
        row += formatNumber(nation.tradeStockpile(k), 9);
        break;
      }
      default: break;
    }
    con.printListLine(row);
  }
}

void listRegions(Game& game, const CandidateTable& candidates, char view) {
  Console& con = game.console;
  const GameState& state = game.state;
  switch (view) {
    case 'D':
      con.printLine("                                   Development/Credits");
      con.printLine("                   Region( #)     AGR     ENE     MET     NON     IND     TEC");
      con.printLine("                   ==========     ===     ===     ===     ===     ===     ===");
      break;
    case 'W':
      con.printLine("                   Region( #)            Worth");
      con.printLine("                   ==========            =====");
      break;
    case 'T':
      con.printLine("                   Region( #)   Eligible men");
      con.printLine("                   ==========   ============");
      break;
    case 'R':
      con.printLine("                   Region( #)   Rebel strength");
      con.printLine("                   ==========   ==============");
      break;
    case 'P':
      con.printLine("                   Region( #)     Men     Women&kids");
      con.printLine("                   ==========     ===     ==========");
      break;
    default: return;
  }
  for (int r = 1; r <= kRegions; ++r) {
    if (!candidates[static_cast<std::size_t>(r)]) continue;
    const RegionRecord& region = state.region(r);
    std::string row = regionLabel(state, r);
    switch (view) {
      case 'D':
        for (int k = 1; k <= kCommodities; ++k)
          row += padLeft(formatNumber(region.development(k), 0) + "/" + formatNumber(region.credits(k), 0), 8);
        break;
      case 'W': row += padLeft("$" + formatNumber(regionWorth(region), 0), 17); break;
      case 'T': row += formatNumber(region.men(), 15); break;
      case 'R': row += formatNumber(rebelStrength(region), 17); break;
      case 'P':
        row += formatNumber(region.men(), 8);
        row += formatNumber(region.womenAndKids(), 15);
        break;
      default: break;
    }
    con.printListLine(row);
  }
}

// The steps both pickers share; `count` is 20 or 80, `nameOf` and `listAll`
// give the candidates' names and the "?" list.
template <typename NameOf, typename ListAll>
void pick(Game& game, std::string_view start, std::string_view what, int& chosen, char filter,
          const CandidateTable& candidates, int count, NameOf nameOf, ListAll listAll) {
  const int onEntry = chosen;
  chosen = 0;
  bool any = false;
  for (int i = 1; i <= count; ++i) any = any || candidates[static_cast<std::size_t>(i)];
  if (!any) {
    reportNoCandidates(game, filter, game.reverseFilter);
    game.commandAborted = true;
    game.reverseFilter = false;
    return;
  }
  Console& con = game.console;
  for (;;) {
    con.question(std::string(start) + std::string(what) + " [? for list, Q aborts] ");
    std::string answer = con.readName();
    if (answer.empty() || answer == "Q" || answer == "q") {
      game.commandAborted = true;
      chosen = onEntry;
      game.reverseFilter = false;
      return;
    }
    if (answer == "?") {
      listAll();
      continue;
    }
    int found = 0;
    for (int i = 1; i <= count; ++i)
      if (candidates[static_cast<std::size_t>(i)] && nameOf(i) == answer) found = i;
    if (found == 0) {
      int number = 0;
      if (parseWholeNumber(answer, number) && number >= 1 && number <= count &&
          candidates[static_cast<std::size_t>(number)])
        found = number;
    }
    if (found != 0) {
      chosen = found;
      game.reverseFilter = false;
      return;
    }
  }
}

}  // namespace

bool matchesFilter(char posture, char filter, bool reversed) {
  bool outcome = normalOutcome(posture, filter);
  if (reversed && posture != 'S') return !outcome;
  return outcome;
}

void reportNoCandidates(Game& game, char filter, bool reversed) {
  struct Messages {
    char filter;
    std::string_view normal, reversed;
  };
  static constexpr std::array<Messages, 6> kMessages = {{
      {'S', "You own no regions!", "You own all the regions!."},
      {'A', "You have no allies.", "All other nations are allied to you."},
      {'F', "You have neither allies nor friends.", "All other nations are either friends or allies."},
      {'N', "No nation is even neutral towards you.",
       "You are not at war with or hostile to any other nation."},
      {'H', "Every nation is at war with you.", "You are not at war with any other nation."},
      {'W', "Something fishy is going on.", "Curiouser and curiouser."},
  }};
  for (const Messages& m : kMessages)
    if (m.filter == filter) game.console.printLine(reversed ? m.reversed : m.normal);
}

void pickNation(Game& game, std::string_view start, int& chosen, char filter, char view) {
  const GameState& state = game.state;
  const int me = state.playerNation;
  CandidateTable candidates{};
  for (int n = 1; n <= kNations; ++n) {
    char posture = game.reverseFilter ? state.player().relation(n) : state.nation(n).relation(me);
    candidates[static_cast<std::size_t>(n)] = matchesFilter(posture, filter, game.reverseFilter);
  }
  pick(
      game, start, "what nation?", chosen, filter, candidates, kNations,
      [&](int n) { return state.nation(n).nationName(); },
      [&] { listNations(game, candidates, view); });
}

void pickRegion(Game& game, std::string_view start, int& chosen, char filter, char view) {
  const GameState& state = game.state;
  const int me = state.playerNation;
  CandidateTable candidates{};
  for (int r = 1; r <= kRegions; ++r) {
    int owner = state.region(r).owner();
    char posture = game.reverseFilter ? state.player().relation(owner) : state.nation(owner).relation(me);
    candidates[static_cast<std::size_t>(r)] = matchesFilter(posture, filter, game.reverseFilter);
  }
  pick(
      game, start, "what region?", chosen, filter, candidates, kRegions,
      [&](int r) { return state.region(r).regionName(); },
      [&] { listRegions(game, candidates, view); });
}

}  // namespace realm
