#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "league/ftn_address.hpp"
#include "league/league_log.hpp"
#include "platform/time/clock.hpp"

// Binkley-style outbound (BSO), as binkd reads it: for each destination a
// flow file "NNNNnnnn.flo" (net and node in hex; a point's in
// "NNNNnnnn.pnt/0000PPPP.flo") in the outbound of the board's own zone, or
// in "outbound.ZZZ" (the zone in hex) beside it for another zone. Each line
// names a file to send; "^" in front has the mailer delete it once sent.
// While a flow file is changed, its busy file "NNNNnnnn.bsy" is held, as
// the mailer holds it during a session with that node. Ours holds one line,
// "PID realmholds-league HOST", so that a run killed while holding it can
// be told from a live one.

namespace realm::league {

// binkd's own sample configuration ages busy files out after 12 hours
// ("kill-old-bsy 43200"); the README's configurations use the same.
inline constexpr long long kDefaultStaleBusySeconds = 43200;
// How long one run waits on a node's live busy file, once.
inline constexpr int kDefaultBusyWaitSeconds = 5;

// The flow file for `to` in the outbound `outbound` of zone `ownZone`.
std::filesystem::path flowFilePath(const std::filesystem::path& outbound, int ownZone, const FtnAddress& to);
// Its busy file.
std::filesystem::path busyFilePath(const std::filesystem::path& flowFile);

// The text a busy file of this program's holds, and whether `text` is one
// of ours (on this host) whose process is gone.
std::string busyFileText(long long pid, const std::string& host);
bool isOwnDeadBusyFile(const std::string& text, const std::string& host);

struct BusyRules {
  long long staleSeconds = kDefaultStaleBusySeconds;  // a busy file older than this is stale
  int waitSeconds = kDefaultBusyWaitSeconds;          // the wait on a live one, once per node and run
  long long nowSeconds = 0;                           // the time of the run (seconds since 1970)
};

// One run's view of the outbound: each node's busy file waited on at most
// once, stale ones removed with a log line.
class Outbound {
 public:
  Outbound(std::filesystem::path directory, int ownZone, BusyRules rules, Clock& clock, const LeagueLog& log);

  // Adds "^FILE" for each of `files` to the flow file for `to`, once (a
  // line already there is not added again), reading the flow file once;
  // false when the node's busy file stayed taken. A missing outbound is a
  // std::runtime_error: it is never made here. Once the lines are written,
  // `whileHeld` (when given) is called with all the flow file's lines while
  // the busy file is still held, so the mailer is sending none of them.
  using HeldFlowFile = std::function<void(const std::set<std::string>& lines)>;
  bool attach(const FtnAddress& to, const std::vector<std::filesystem::path>& files, const HeldFlowFile& whileHeld = {});

  // The nodes found busy in this run.
  const std::vector<FtnAddress>& busyNodes() const { return busy_; }

 private:
  // The busy file taken (its descriptor), or -1 when it stayed taken.
  int takeBusyFile(const FtnAddress& to, const std::filesystem::path& busy);
  // Removes `busy` with a log line when it is stale; true when it was.
  bool removeWhenStale(const std::filesystem::path& busy);

  std::filesystem::path directory_;
  int ownZone_;
  BusyRules rules_;
  Clock& clock_;
  const LeagueLog& log_;
  std::string host_;
  std::map<std::string, int> waitedMs_;  // by node
  std::vector<FtnAddress> busy_;
};

}  // namespace realm::league
