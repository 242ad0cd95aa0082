/*
 * The seller's posture toward the buyer sets the discount, not the reverse: asking 50, 'F' gives
 * 45, 'A' 40.
 */
#include "turn/sale_price.hpp"

namespace realm {

double salePrice(const GameState& state, int seller, int buyer, int k) {
  const NationRecord& from = state.nation(seller);
  double price = from.askingPrice(k);
  char posture = from.relation(buyer);
  if (posture == 'F') return price - price / 10;
  if (posture == 'A') return price - price / 5;
  return price;
}

}  // namespace realm
