#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Shared play: who is playing now, and who waits for the game's lock.
// REALMHLD.WHO holds a slot of 64 bytes per visit (node, nation, since
// when it waits, ruler); a visit holds a lock on its own slot for as long
// as it lives, so a slot whose visit has died (a kill, a power cut) is
// free again without anybody cleaning up, and nothing of it is game state:
// the file is never part of a commit.

namespace realm {

inline constexpr const char* kPresenceFile = "REALMHLD.WHO";
// More visits than this at once wait at the door: the file stays small.
inline constexpr int kMostPresentVisits = 250;

struct PresentVisit {
  int node = 0;
  int nation = 0;     // 0 during the admission
  std::string ruler;  // as stored, at most 47 characters
  bool operator==(const PresentVisit&) const = default;
};

class PresenceBoard {
 public:
  // Opens the file of the game directory, made when missing; RuntimeError
  // when it cannot be (a link or a device in its place, a directory that
  // may not be written).
  explicit PresenceBoard(const std::filesystem::path& gameDirectory);
  PresenceBoard(const PresenceBoard&) = delete;
  PresenceBoard& operator=(const PresenceBoard&) = delete;
  ~PresenceBoard();

  // The visits that hold a slot now, in slot order; this one left out.
  std::vector<PresentVisit> others();
  // Takes a free slot for this visit and writes it there (again: the slot
  // kept, its text rewritten); false when every slot is held.
  bool enter(const PresentVisit& visit);
  // Gives the slot back; the end of the process does it too.
  void leave();

  // The line for the game's lock, first come first served: a visit that
  // must wait says since when; one that may take the lock first asks
  // whether another visit waits from before it (any that waits, while it
  // does not wait itself). Without a slot, nothing is said.
  void markWaiting(bool waiting);
  bool anotherWaitsBefore();

 private:
  int fd_ = -1;
  int slot_ = -1;
  long long waitingSince_ = 0;  // 0: not waiting
};

// The visits holding a slot of the game directory's presence file now, for
// another run (none without the file, which is never made here).
std::vector<PresentVisit> visitsPresent(const std::filesystem::path& gameDirectory);

}  // namespace realm
