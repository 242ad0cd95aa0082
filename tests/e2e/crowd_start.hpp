#pragma once
// What every nation held when the crowd began to play: the values a
// command nobody committed leaves in place, and the totals no command of
// the crowd may change.

#include <array>
#include <cstddef>

#include "world/game_state.hpp"

namespace realm::e2e {

struct CrowdStart {
  std::array<double, kNations + 1> tax{};
  std::array<std::array<double, kCommodities + 1>, kNations + 1> domestic{};
  std::array<std::array<double, kCommodities + 1>, kNations + 1> total{};  // domestic and trade

  static CrowdStart of(const GameState& state) {
    CrowdStart start;
    for (int n = 1; n <= kNations; ++n) {
      const NationRecord& nation = state.nation(n);
      const auto i = static_cast<std::size_t>(n);
      start.tax[i] = nation.taxRate();
      for (int k = 1; k <= kCommodities; ++k) {
        start.domestic[i][static_cast<std::size_t>(k)] = nation.domesticStockpile(k);
        start.total[i][static_cast<std::size_t>(k)] = nation.domesticStockpile(k) + nation.tradeStockpile(k);
      }
    }
    return start;
  }
};

}  // namespace realm::e2e
