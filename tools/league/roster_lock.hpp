#pragma once
#include <filesystem>
#include <optional>

#include "platform/time/clock.hpp"

// The roster's own lock: an flock on the file of that name and ".lock"
// beside it, held by a roster command from its read of the roster to its
// write, so two sysops' changes at once never lose one. The roster is
// replaced by a rename, so the league's other commands, which only read
// it, take no lock and still never read half a roster.

namespace realm::league {

class RosterLock {
 public:
  // The lock of the roster `roster`, waiting up to `waitSeconds` while
  // another command holds it; nothing when it stayed held.
  static std::optional<RosterLock> wait(const std::filesystem::path& roster, Clock& clock, int waitSeconds);
  static std::filesystem::path lockFile(const std::filesystem::path& roster);

  RosterLock(RosterLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  RosterLock(const RosterLock&) = delete;
  RosterLock& operator=(const RosterLock&) = delete;
  RosterLock& operator=(RosterLock&&) = delete;
  ~RosterLock();

 private:
  explicit RosterLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace realm::league
