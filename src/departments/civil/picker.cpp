/*
 * Asks the player to choose a nation or a region, after narrowing the choice by diplomatic
 * posture. Both public pickers fill a table of flags through judgedPosture and matchesFilter, then
 * hand it to the shared pick, which refuses an empty table, repeats the question and turns an
 * answer into a number. The same table feeds the "?" list and the check of the answer, though a
 * price list leaves out sellers with no stock. Ending without a choice sets game.commandAborted
 * and returns nothing.
 */
#include "departments/civil/picker.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/numbers.hpp"
#include "turn/sale_price.hpp"

namespace realm {

namespace {

// Postures from the narrowest to the widest: a posture of one rank passes
// every filter of that rank or wider; 0 for S and for unknown letters.
int postureRank(char letter) {
  // The numbers line up with those of filterRank so that the two can be compared; a change to one
  // scale needs the same change in the other.
  switch (letter) {
    case 'A': return 1;
    case 'F': return 2;
    case 'N': return 3;
    case 'H': return 4;
    case 'W': return 5;
    default: return 0;
  }
}

// kSelf gets 0, below the lowest ranked posture, so none of those pass it. kAtWar gets 5, above
// the 4 of H, so it takes in A, F, N and H.
int filterRank(PostureFilter filter) {
  switch (filter) {
    case PostureFilter::kSelf: return 0;
    case PostureFilter::kAllied: return 1;
    case PostureFilter::kFriendly: return 2;
    case PostureFilter::kNeutral: return 3;
    case PostureFilter::kHostile: return 4;
    case PostureFilter::kAtWar: return 5;
  }
  return 0;
}

// S and W are settled first because they match one filter each; the letters between go by rank. F
// has rank 2, so it passes kNeutral (3) and fails kAllied (1).
bool normalOutcome(char posture, PostureFilter filter) {
  if (posture == 'S') return filter == PostureFilter::kSelf;
  if (posture == 'W') return filter == PostureFilter::kAtWar;
  int rank = postureRank(posture);
  if (rank == 0) return true;  // an unknown posture passes every filter
  int wanted = filterRank(filter);
  return wanted != 0 && wanted >= rank;
}

// Minuteman silos + 10 x MX silos + 10 x submarines + 5 x bombers + 30 x
// space platforms.
// Intended: a bomber counts 5 here although it fires 7 warheads in an attack.
double warheadCount(const NationRecord& nation) {
  // With 4 Minuteman silos, 2 MX silos, 1 submarine, 3 bombers and 1 platform this gives 4 + 20 +
  // 10 + 15 + 30 = 79.
  return nation.nuclearForce(kMinutemanSilos) + 10 * nation.nuclearForce(kMxSilos) +
         10 * nation.nuclearForce(kSubmarines) + 5 * nation.nuclearForce(kBombers) +
         30 * nation.nuclearForce(kSpacePlatforms);
}

// A whole number in decimal, with an optional sign and nothing else.
bool parseWholeNumber(const std::string& text, int& value) {
  // The value is written only on success, so the caller's number survives a bad answer. Empty text
  // or a lone sign fails.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
    // Testing after each digit keeps the result small enough that the next multiplication cannot
    // overflow, however long the text is.
    if (result > 1000000) return false;  // far beyond any number asked for
  }
  value = static_cast<int>(negative ? -result : result);
  return true;
}

using CandidateTable = std::array<bool, kRegions + 1>;

// The heading lines "?" prints before the candidates of a nation view.
std::vector<std::string_view> nationHeading(NationView view) {
  switch (view) {
    case NationView::kNames: return {};
    case NationView::kPostures:
      return {"                   Nation( #)   You   Them", "                    =========   ===   ==="};
    case NationView::kEmbargoes:
      return {"                   Nation( #)   Your Embargo   Their Embargo",
              "                    =========   ============   ============="};
    case NationView::kWarheads:
      return {"                   Nation( #)   Warheads", "                    =========   ========"};
    case NationView::kRegions:
      return {"                   Nation( #)   Regions", "                    =========   ======="};
    case NationView::kStockpiles:
      return {"                   Nation( #)   AGR   ENE   MET   NON   IND   TEC",
              "                    =========   ===   ===   ===   ===   ===   ==="};
    case NationView::kPrices:
      return {"                   Nation( #)   Price/unit   Volume",
              "                    =========   ==========   ======"};
  }
  return {};
}

// The columns after nation n's label; nothing when the view leaves it out
// (a seller with nothing to sell).
std::optional<std::string> nationColumns(Game& game, int n, NationView view) {
  const GameState& state = game.state;
  const int me = state.playerNation;
  const NationRecord& nation = state.nation(n);
  // Each width is three spaces plus the length of the column's heading: "Your Embargo" has 12
  // characters, hence 15. A changed heading needs a changed width here.
  switch (view) {
    // An empty string still lists the nation by its label; only std::nullopt drops the line.
    case NationView::kNames: return std::string();
    case NationView::kPostures:
      return padLeft(std::string(1, state.player().relation(n)), 6) + padLeft(std::string(1, nation.relation(me)), 6);
    case NationView::kEmbargoes:
      return formatNumber(state.player().embargoShips(n), 15) + formatNumber(nation.embargoShips(me), 16);
    case NationView::kWarheads: return estimateNumber(game, warheadCount(nation), 11);
    case NationView::kRegions: return formatNumber(countRegions(state, n), 10);
    case NationView::kStockpiles: {
      std::string columns;
      for (int k = 1; k <= kCommodities; ++k) columns += estimateNumber(game, nation.domesticStockpile(k), 6);
      return columns;
    }
    case NationView::kPrices: {
      // The commodity comes from game.currentCommodity, so it must be set before a pick with
      // kPrices. A nation left out of this list can still be chosen, since the candidate table
      // does not change.
      const int k = game.currentCommodity;
      if (!(nation.tradeStockpile(k) > 0)) return std::nullopt;
      return formatNumber(salePrice(state, n, me, k), 13) + formatNumber(nation.tradeStockpile(k), 9);
    }
  }
  return std::nullopt;
}

void listNations(Game& game, const CandidateTable& candidates, NationView view) {
  for (std::string_view line : nationHeading(view)) game.console.printLine(line);
  for (int n = 1; n <= kNations; ++n) {
    if (!candidates[static_cast<std::size_t>(n)]) continue;
    if (std::optional<std::string> columns = nationColumns(game, n, view))
      game.console.printListLine(nationLabel(game.state, n) + *columns);
  }
}

std::vector<std::string_view> regionHeading(RegionView view) {
  switch (view) {
    case RegionView::kDevelopment:
      return {"                                   Development/Credits",
              "                   Region( #)     AGR     ENE     MET     NON     IND     TEC",
              "                   ==========     ===     ===     ===     ===     ===     ==="};
    case RegionView::kWorth:
      return {"                   Region( #)            Worth", "                   ==========            ====="};
    case RegionView::kEligibleMen:
      return {"                   Region( #)   Eligible men", "                   ==========   ============"};
    case RegionView::kRebels:
      return {"                   Region( #)   Rebel strength", "                   ==========   =============="};
    case RegionView::kPeople:
      return {"                   Region( #)     Men     Women&kids",
              "                   ==========     ===     =========="};
  }
  return {};
}

std::string regionColumns(const RegionRecord& region, RegionView view) {
  switch (view) {
    // Development and credits are joined before padding: 12 and 5 become "12/5", right-aligned in
    // 8 columns under the commodity's heading.
    case RegionView::kDevelopment: {
      std::string columns;
      for (int k = 1; k <= kCommodities; ++k)
        columns += padLeft(formatNumber(region.development(k), 0) + "/" + formatNumber(region.credits(k), 0), 8);
      return columns;
    }
    case RegionView::kWorth: return padLeft("$" + formatNumber(regionWorth(region), 0), 17);
    case RegionView::kEligibleMen: return formatNumber(region.men(), 15);
    case RegionView::kRebels: return formatNumber(rebelStrength(region), 17);
    case RegionView::kPeople: return formatNumber(region.men(), 8) + formatNumber(region.womenAndKids(), 15);
  }
  return {};
}

void listRegions(Game& game, const CandidateTable& candidates, RegionView view) {
  for (std::string_view line : regionHeading(view)) game.console.printLine(line);
  for (int r = 1; r <= kRegions; ++r)
    if (candidates[static_cast<std::size_t>(r)])
      game.console.printListLine(regionLabel(game.state, r) + regionColumns(game.state.region(r), view));
}

// The answer's candidate: the highest-numbered one of that name, else the
// one of that number; 0 for none.
template <typename NameOf>
int candidateNamed(const std::string& answer, const CandidateTable& candidates, int count, NameOf nameOf) {
  // Names go first, so a name made of digits wins over the number it spells. Counting down gives
  // the highest number for a shared name; the other holders can still be reached by number.
  for (int i = count; i >= 1; --i)
    if (candidates[static_cast<std::size_t>(i)] && nameOf(i) == answer) return i;
  int number = 0;
  // The range test must come before the table lookup, because a parsed number may be negative or
  // far past the table's end.
  if (parseWholeNumber(answer, number) && number >= 1 && number <= count &&
      candidates[static_cast<std::size_t>(number)])
    return number;
  return 0;
}

// The steps both pickers share; `count` is 20 or 80, `nameOf` and `listAll`
// give the candidates' names and the "?" list.
template <typename NameOf, typename ListAll>
std::optional<int> pick(Game& game, std::string_view start, std::string_view what, PostureFilter filter,
                        FilterSense sense, const CandidateTable& candidates, int count, NameOf nameOf,
                        ListAll listAll) {
  bool any = false;
  for (int i = 1; i <= count; ++i) any = any || candidates[static_cast<std::size_t>(i)];
  if (!any) {
    reportNoCandidates(game, filter, sense);
    game.commandAborted = true;
    return std::nullopt;
  }
  Console& con = game.console;
  for (;;) {
    con.question(std::string(start) + std::string(what) + " [? for list, Q aborts] ");
    std::string answer = con.readName();
    // These answers are taken before names are compared, so an entry called Q could be chosen only
    // by its number.
    if (answer.empty() || answer == "Q" || answer == "q") {
      game.commandAborted = true;
      return std::nullopt;
    }
    if (answer == "?") {
      listAll();
      continue;
    }
    // An answer that matches no candidate falls through, and the question is asked again without a
    // message.
    if (const int found = candidateNamed(answer, candidates, count, nameOf)) return found;
  }
}

}  // namespace

// Reversing turns "this filter or better" into "worse than this filter". With kHostile, H passes
// normally and fails when reversed, while W fails normally and passes when reversed. S is kept out
// of the reversal, or the player's own entry would pass the reversed filters meant for other
// nations. An unknown letter passes normally and so fails when reversed.
bool matchesFilter(char posture, PostureFilter filter, FilterSense sense) {
  bool outcome = normalOutcome(posture, filter);
  if (sense == FilterSense::kNotMyPosture && posture != 'S') return !outcome;
  return outcome;
}

void reportNoCandidates(Game& game, PostureFilter filter, FilterSense sense) {
  // The reversed text states what an empty reversed table means: with kHostile, nobody is left
  // because the player's posture toward each other nation is hostile or better, so there is no
  // war.
  struct Messages {
    PostureFilter filter;
    std::string_view normal, reversed;
  };
  static constexpr std::array<Messages, 6> kMessages = {{
      {PostureFilter::kSelf, "You own no regions!", "You own all the regions!."},
      {PostureFilter::kAllied, "You have no allies.", "All other nations are allied to you."},
      {PostureFilter::kFriendly, "You have neither allies nor friends.",
       "All other nations are either friends or allies."},
      {PostureFilter::kNeutral, "No nation is even neutral towards you.",
       "You are not at war with or hostile to any other nation."},
      {PostureFilter::kHostile, "Every nation is at war with you.", "You are not at war with any other nation."},
      {PostureFilter::kAtWar, "Something fishy is going on.", "Curiouser and curiouser."},
  }};
  for (const Messages& m : kMessages)
    if (m.filter == filter) game.console.printLine(sense == FilterSense::kNotMyPosture ? m.reversed : m.normal);
}

namespace {

// The posture the filter judges for nation n.
char judgedPosture(const GameState& state, int n, FilterSense sense) {
  // The two postures can differ, since each nation's record holds its own: this line reads the
  // player's record, the one below reads that of nation n.
  if (sense == FilterSense::kNotMyPosture) return state.player().relation(n);
  return state.nation(n).relation(state.playerNation);
}

}  // namespace

std::optional<int> pickNation(Game& game, std::string_view start, PostureFilter filter, NationView view,
                              FilterSense sense) {
  const GameState& state = game.state;
  CandidateTable candidates{};
  for (int n = 1; n <= kNations; ++n)
    candidates[static_cast<std::size_t>(n)] = matchesFilter(judgedPosture(state, n, sense), filter, sense);
  return pick(
      game, start, "what nation?", filter, sense, candidates, kNations,
      [&](int n) { return state.nation(n).nationName(); },
      [&] { listNations(game, candidates, view); });
}

std::optional<int> pickRegion(Game& game, std::string_view start, PostureFilter filter, RegionView view,
                              FilterSense sense) {
  const GameState& state = game.state;
  CandidateTable candidates{};
  // A region has no posture of its own, so the regions of one owner pass or fail together.
  for (int r = 1; r <= kRegions; ++r)
    candidates[static_cast<std::size_t>(r)] =
        matchesFilter(judgedPosture(state, state.region(r).owner(), sense), filter, sense);
  return pick(
      game, start, "what region?", filter, sense, candidates, kRegions,
      [&](int r) { return state.region(r).regionName(); },
      [&] { listRegions(game, candidates, view); });
}

}  // namespace realm
