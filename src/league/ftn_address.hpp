#pragma once
#include <optional>
#include <string>
#include <string_view>

// An FTN (FidoNet technology) node address, "zone:net/node" or
// "zone:net/node.point", as the mailer and the roster write it.

namespace realm::league {

struct FtnAddress {
  int zone = 0;
  int net = 0;
  int node = 0;
  int point = 0;
  bool operator==(const FtnAddress&) const = default;
  std::string text() const;
};

// The address of `text`, or nothing when it is not one (a domain after "@"
// is allowed and ignored; every number 0..65535, the zone from 1).
std::optional<FtnAddress> parseFtnAddress(std::string_view text);

}  // namespace realm::league
