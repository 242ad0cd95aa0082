#pragma once
#include <filesystem>
#include <optional>

// One visit at a time: an exclusive lock on a file in the game directory,
// held for the whole visit. (The PC program ran single-tasking; on a
// multi-node BBS two copies could otherwise overwrite each other's saves.)

namespace realm {

class VisitLock {
 public:
  // Takes the lock without waiting; empty when another visit holds it.
  static std::optional<VisitLock> tryAcquire(const std::filesystem::path& gameDirectory);
  VisitLock(VisitLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  VisitLock(const VisitLock&) = delete;
  VisitLock& operator=(const VisitLock&) = delete;
  VisitLock& operator=(VisitLock&&) = delete;
  ~VisitLock();

 private:
  explicit VisitLock(int fd) : fd_(fd) {}
  int fd_;
};

inline constexpr const char* kLockFileName = "REALMHLD.LCK";

}  // namespace realm
