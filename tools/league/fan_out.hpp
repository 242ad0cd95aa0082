#pragma once
#include <filesystem>
#include <set>
#include <string>

#include "league/league_board.hpp"

// A packet goes to many members as one file: each member's outgoing
// folder gets a hard link of its own to the kept copy, so that the mailer
// deletes each member's name once it is sent there while the others stay.
// The links' folders are flushed once for all the packets of a run, before
// any flow file names them.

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
