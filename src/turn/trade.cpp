#include "turn/trade.hpp"

#include <array>

#include "turn/sale_price.hpp"
#include "world/arithmetic.hpp"

namespace realm {

namespace {

using NationFlags = std::array<bool, kNations + 1>;  // [0] unused

// Sellers willing and able to sell commodity k to buyer b at no more than
// b's own asking price.
NationFlags eligibleSellers(const GameState& state, const NationFlags& canTrade, int b, int k) {
  NationFlags eligible{};
  double limit = state.nation(b).askingPrice(k);
  for (int s = 1; s <= kNations; ++s) {
    const NationRecord& seller = state.nation(s);
    char posture = seller.relation(b);
    eligible[static_cast<std::size_t>(s)] = seller.tradeStockpile(k) > 0 &&
                                            salePrice(state, s, b, k) <= limit && posture != 'H' &&
                                            posture != 'W' && canTrade[static_cast<std::size_t>(s)];
  }
  return eligible;
}

bool anyEligible(const NationFlags& eligible) {
  for (int s = 1; s <= kNations; ++s)
    if (eligible[static_cast<std::size_t>(s)]) return true;
  return false;
}

// The cheapest eligible seller. Among sellers at the same lowest price the
// first is taken and each later one replaces it when a draw is below 0.2.
// 0 when none is found.
int cheapestSeller(Game& game, const NationFlags& eligible, int b, int k) {
  const GameState& state = game.state;
  int best = 0;
  double bestPrice = state.nation(b).askingPrice(k);
  for (int s = 1; s <= kNations; ++s) {
    if (!eligible[static_cast<std::size_t>(s)]) continue;
    double price = salePrice(state, s, b, k);
    bool candidate = price < bestPrice || (price == bestPrice && (best == 0 || game.random.real() < 0.2));
    if (candidate && state.nation(s).tradeStockpile(k) > 0) {
      best = s;
      bestPrice = price;
    }
  }
  return best;
}

void fillQuota(Game& game, const NationFlags& canTrade, int b, int k) {
  GameState& state = game.state;
  NationRecord& buyer = state.nation(b);
  double need = -buyer.exportImportLevel(k);
  NationFlags eligible = eligibleSellers(state, canTrade, b, k);
  while (need > 0 && anyEligible(eligible)) {
    int best = cheapestSeller(game, eligible, b, k);
    if (best == 0) break;
    NationRecord& seller = state.nation(best);
    double units = truncMin(need, seller.tradeStockpile(k));
    seller.setTradeStockpile(k, seller.tradeStockpile(k) - units);
    buyer.setDomesticStockpile(k, buyer.domesticStockpile(k) + units);
    // Intended: a purchase is made whatever the buyer's treasury; it may
    // fall into debt. A buyer that is its own seller pays itself.
    double amount = salePrice(state, best, b, k) * units;
    seller.setTreasury(seller.treasury() + amount);
    buyer.setTreasury(buyer.treasury() - amount);
    // Each seller sells to a buyer once per commodity per month.
    eligible[static_cast<std::size_t>(best)] = false;
    need -= units;
  }
}

}  // namespace

bool isEmbargoed(const GameState& state, int n) {
  for (int j = 1; j <= kNations; ++j)
    if (state.nation(j).embargoShips(n) > 0) return true;
  return false;
}

void tradeCommodities(Game& game) {
  const GameState& state = game.state;
  NationFlags canTrade{};
  for (int n = 1; n <= kNations; ++n) canTrade[static_cast<std::size_t>(n)] = !isEmbargoed(state, n);
  for (int k = 1; k <= kCommodities; ++k)
    for (int b = 1; b <= kNations; ++b)
      if (state.nation(b).exportImportLevel(k) < 0 && canTrade[static_cast<std::size_t>(b)])
        fillQuota(game, canTrade, b, k);
}

}  // namespace realm
