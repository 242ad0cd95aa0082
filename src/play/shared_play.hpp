#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/game.hpp"
#include "console/shared_world.hpp"
#include "platform/files/command_lock.hpp"
#include "platform/files/presence_board.hpp"

// Shared play: the visit of one caller among several in one world. Each
// command runs under the game's lock on the world as the last commit left
// it and ends in one commit; between commands nobody holds the game. The
// presence board says who plays now, and keeps a nation to one visit.

namespace realm {

inline constexpr const char* kOthersActing = "Another ruler is acting; one moment.";
inline constexpr const char* kTooManyRulers = "Too many rulers are playing just now.  Try again in a while.";
// How often a command that waits for the lock looks again, and how long it
// waits at most whatever the limits (every other run's command is bounded
// by its own limits long before this).
inline constexpr int kLockLookMs = 10;
inline constexpr long long kLongestLockWaitMs = 15 * 60 * 1000;
// The inactivity limit of a shared visit that was given none.
inline constexpr int kSharedPlayIdleSeconds = 300;


class SharedPlay final : public SharedWorld {
 public:
  SharedPlay(const std::filesystem::path& gameDirectory, int node);

  void beginCommand(Game& game) override;
  void endCommand(Game& game) override;
  bool inCommand() const override { return lock_.held(); }
  std::vector<std::string> othersPlaying(Game& game) override;

  bool beginAdmission(Game& game) override;
  bool enterVisit(Game& game, std::string_view ruler) override;
  bool switchNation(Game& game, int nation) override;

 private:
  // The lock, waiting with one line while another run holds it.
  void takeLock(Game& game);
  // The lock at once when it is free and no other visit waits for it from
  // before (first come, first served).
  bool tryTakeInTurn();
  // The visit playing `nation` as `ruler_`, with a line when another
  // visit plays it now.
  bool present(Game& game, int nation);
  // The world read again when another run has committed since it was read;
  // true when it was.
  bool reloadIfChanged(Game& game);
  // The notices of a world read again: a new month; a nation lost to
  // another run.
  void noticeChanges(Game& game, int monthBefore, int yearBefore);

  std::filesystem::path directory_;
  CommandLock lock_;
  PresenceBoard board_;
  int node_;
  std::string ruler_;
  // The ruler of the visit's nation as this visit last left it: another
  // name there after a reload is another run's doing.
  std::string leaderLeft_;
  // Another run committed since this visit last looked for its messages.
  bool othersCommitted_ = false;
};

}  // namespace realm
