#pragma once
// The world a crowd left, against what its callers did: every nation
// still ruled by its caller, each tax rate and domestic stockpile what the
// last committed command set, the stockpiles' totals unchanged, and every
// message there exactly as often as its command's end allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "crowd_caller.hpp"
#include "crowd_start.hpp"
#include "world/game_state.hpp"
#include "world/side_stores.hpp"

namespace realm::e2e {

// The value the last command left: the last confirmed one's or, when a
// command after it may have been committed, that one's.
template <typename Set, typename ValueOf>
void checkLastSet(const std::vector<Set>& sets, double initial, double found, ValueOf valueOf,
                  const std::string& what) {
  std::vector<double> possible{initial};
  for (const Set& set : sets) {
    if (set.done == Done::confirmed) possible = {valueOf(set)};
    if (set.done == Done::maybe) possible.push_back(valueOf(set));
  }
  EXPECT_NE(std::find(possible.begin(), possible.end(), found), possible.end())
      << what << " is " << found << ", not what the last committed command set";
}

inline void checkNation(const GameState& state, const CrowdCaller& caller, const CrowdStart& start) {
  SCOPED_TRACE("caller " + std::to_string(caller.index) + " seed " + std::to_string(caller.seed));
  const NationRecord& nation = state.nation(caller.nation);
  const auto n = static_cast<std::size_t>(caller.nation);
  EXPECT_EQ(nation.leaderName(), crowdIdentity(caller.index));
  checkLastSet(caller.taxes, start.tax[n], nation.taxRate(), [](const TaxSet& set) { return set.rate; }, "tax rate");
  for (int k = 1; k <= kCommodities; ++k) {
    const auto c = static_cast<std::size_t>(k);
    std::vector<StockSet> sets;
    for (const StockSet& set : caller.stocks)
      if (set.commodity == k) sets.push_back(set);
    checkLastSet(sets, start.domestic[n][c], nation.domesticStockpile(k),
                 [](const StockSet& set) { return set.domestic; }, "domestic stockpile " + std::to_string(k));
    EXPECT_EQ(nation.domesticStockpile(k) + nation.tradeStockpile(k), start.total[n][c]) << "commodity " << k;
  }
}

inline int timesFound(const std::string& text, const std::string& part) {
  int found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// Every note: shown to its recipient or still stored for it, once in all
// when it was confirmed, at most once when it may have been committed,
// never when it was cut inside its command.
inline void checkNotes(const GameState& state, std::vector<CrowdCaller>& callers) {
  std::vector<std::string> stored;
  scanMessageStore(state, [&](long, const MessageRecord& record) {
    stored.push_back(std::to_string(record.recipient()) + ":" + record.text());
    return true;
  });
  std::vector<std::string> shown;
  for (CrowdCaller& caller : callers) shown.push_back(caller.allScreens());
  for (const CrowdCaller& caller : callers) {
    for (const SentNote& note : caller.notes) {
      const std::string tag = std::to_string(note.recipientNation) + ":";
      int count = 0;
      for (const std::string& record : stored)
        if (record.starts_with(tag) && record.find(note.text) != std::string::npos) ++count;
      for (std::size_t other = 0; other < callers.size(); ++other) {
        if (static_cast<int>(other) == caller.index) continue;
        const int here = timesFound(shown[other], note.text);
        if (here > 0) {
          EXPECT_EQ(static_cast<int>(other), note.recipientCaller) << note.text << " shown to " << other;
        }
        count += here;
      }
      const std::string what = "\"" + note.text + "\" from caller " + std::to_string(caller.index) + " (seed " +
                               std::to_string(caller.seed) + ")";
      switch (note.done) {
        case Done::confirmed: EXPECT_EQ(count, 1) << what << " confirmed"; break;
        case Done::maybe: EXPECT_LE(count, 1) << what << " cut just after its answer"; break;
        case Done::cutInside: EXPECT_EQ(count, 0) << what << " cut inside its command"; break;
      }
    }
  }
}

inline void checkWorld(const GameState& state, std::vector<CrowdCaller>& callers, const CrowdStart& start) {
  for (const CrowdCaller& caller : callers) checkNation(state, caller, start);
  checkNotes(state, callers);
}

}  // namespace realm::e2e
