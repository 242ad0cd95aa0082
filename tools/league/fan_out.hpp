#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "league/league_board.hpp"

// A file goes to many members as one file: each member's outgoing folder
// gets a hard link of its own to the kept copy, so that the mailer deletes
// each member's name once it is sent there while the others stay. A hub
// run's packets go out as one bundle; a packet sent again goes alone. The
// links' folders are flushed once for all the files of a run, before any
// flow file names them.

namespace realm::league {

class FanOut {
 public:
  explicit FanOut(const LeagueBoard& board) : board_(board) {}

  // Keeps the packet `file` in the spool (a link to it where the folders
  // allow, else a copy) with its bytes on disk; gives the kept file.
  std::filesystem::path keep(const std::filesystem::path& file);
  // Puts the kept packet `kept` in `member`'s outgoing folder, replacing
  // whole any earlier file of its name (the mailer may be sending it);
  // gives the path to attach.
  std::filesystem::path place(const std::filesystem::path& kept, const std::string& member);

  // A number for the run's bundle that no bundle kept here or waiting in a
  // folder of `members` has, nor an earlier run gave: above them all, and
  // the time of the run `nowSeconds` where the clock is ahead, so that a
  // spool begun again gives no name a member may still hold.
  unsigned long long bundleNumber(const std::vector<std::string>& members, long long nowSeconds) const;
  // Keeps `bytes` as the bundle `name` beside the kept packets (the newest
  // kept is the record of the numbers given), its bytes on disk; gives the
  // kept file.
  std::filesystem::path keepBundle(const std::string& name, const std::string& bytes);
  // Puts the kept bundle in `member`'s outgoing folder; another file of its
  // name there (a bundle no run should have made) stops the run, replacing
  // nothing. Gives the path to attach.
  std::filesystem::path placeBundle(const std::filesystem::path& kept, const std::string& member);
  // Once the members' folders have their names: the bundles kept before
  // `kept` go.
  void dropOlderBundles(const std::filesystem::path& kept);
  // Removes from `member`'s outgoing folder each bundle its flow file's
  // lines `flowLines` do not name: one whose flow file stayed busy, or a
  // run cut off before it was attached, left it, and the next bundle holds
  // its packets. Called while the flow file's busy file is held.
  void sweepBundles(const std::string& member, const std::set<std::string>& flowLines);

  // Flushes every folder changed since the last flush.
  void flush();

 private:
  // Makes `directory` once a run.
  void makeFolder(const std::filesystem::path& directory);

  const LeagueBoard& board_;
  std::set<std::filesystem::path> made_;
  std::set<std::filesystem::path> changed_;
};

}  // namespace realm::league
