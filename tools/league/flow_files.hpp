#pragma once
#include <filesystem>
#include <string>

#include "league/ftn_address.hpp"

// Binkley-style outbound (BSO), as binkd reads it: for each destination a
// flow file "NNNNnnnn.flo" (net and node in hex; a point's in
// "NNNNnnnn.pnt/0000PPPP.flo") in the outbound of the board's own zone, or
// in "outbound.ZZZ" (the zone in hex) beside it for another zone. Each line
// names a file to send; "^" in front has the mailer delete it once sent.
// While a flow file is changed, its busy file "NNNNnnnn.bsy" is held, as
// the mailer holds it during a session with that node.

namespace realm::league {

// The flow file for `to` in the outbound `outbound` of zone `ownZone`.
std::filesystem::path flowFilePath(const std::filesystem::path& outbound, int ownZone, const FtnAddress& to);
// Its busy file.
std::filesystem::path busyFilePath(const std::filesystem::path& flowFile);

// Adds "^FILE" to the flow file for `to`, once (a line already there is not
// added again); false when the node's busy file stayed taken.
bool attachFile(const std::filesystem::path& outbound, int ownZone, const FtnAddress& to,
                const std::filesystem::path& file);

}  // namespace realm::league
