#pragma once
#include <filesystem>

#include "platform/files/visit_lock.hpp"

// Shared play: the game's lock (the same REALMHLD.LCK a visit of its own
// holds whole) taken for one command at a time. Between commands nobody
// holds it, so other callers, the league's runs and realmholds-admin take
// their turns there.

namespace realm {

class CommandLock {
 public:
  // Opens the lock file of the game directory (made when missing), as
  // VisitLock does; a lock file that cannot be opened is RuntimeError.
  explicit CommandLock(const std::filesystem::path& gameDirectory);
  CommandLock(const CommandLock&) = delete;
  CommandLock& operator=(const CommandLock&) = delete;
  ~CommandLock();

  // Takes the lock without waiting; false while another run holds it.
  bool tryTake();
  void release();
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace realm
