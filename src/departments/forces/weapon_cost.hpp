#pragma once

namespace realm {

// Price of one unit of a weapon: Metals, Nonmetals, Industry, Technology,
// then money in millions of dollars. Agriculture and Energy are never spent
// on weapons.
struct WeaponCost {
  int metals;
  int nonmetals;
  int industry;
  int technology;
  double millions;
};

}  // namespace realm
