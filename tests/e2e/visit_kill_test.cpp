// A visit killed with SIGKILL after commands that made news and sent a
// message, before anything saved them: the game directory is exactly as
// before the visit, the paper and the message store included. The same
// visit quit at the menu saves the world, the news and the message
// together.

#include <signal.h>

#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/side_stores.hpp"

namespace realm::e2e {
namespace {

constexpr const char* kAnnouncement = "Peace in our time";
constexpr const char* kMessage = "Grain for oil?";
constexpr const char* kDiplomacyPrompt = "Diplomacy command [";

// A returning caller makes an announcement and sends nation 2 a message,
// and waits at the diplomacy menu. True when the visit went so far.
bool announceAndWrite(Connection& caller) {
  if (!caller.waitFor("(-*-)") || !caller.type("x") || !caller.waitFor("W,?] ")) return false;
  if (!caller.type("D") || !caller.waitFor(kDiplomacyPrompt)) return false;
  if (!caller.type("M") || !caller.waitFor("RETURN aborts): ") || !caller.type(std::string(kAnnouncement) + "\r"))
    return false;
  if (!caller.waitFor(kDiplomacyPrompt) || !caller.type("S") || !caller.waitFor("Q aborts] ") || !caller.type("2\r"))
    return false;
  if (!caller.waitFor("RETURN to abort):") || !caller.type(std::string(kMessage) + "\r")) return false;
  return caller.waitFor(kDiplomacyPrompt);
}

// The names of the game files whose bytes differ.
std::vector<std::string> changedFiles(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after)
    if (!before.contains(name) || before.at(name) != bytes) changed.push_back(name);
  for (const auto& [name, bytes] : before)
    if (!after.contains(name)) changed.push_back(name);
  return changed;
}

bool paperHolds(const std::filesystem::path& dir, const std::string& text) {
  GameState state;
  state.directory = dir;
  for (const std::string& line : readNewsFile(state, kThisYearFile))
    if (line == text) return true;
  return false;
}

bool nationTwoHasMessage(const std::filesystem::path& dir) {
  GameState state;
  state.directory = dir;
  for (const MessageRecord& message : messagesWaitingFor(state, 2))
    if (message.text() == kMessage) return true;
  return false;
}

TEST(VisitKilledBeforeItsSave, TheNewsAndMessagesOfItsCommandsAreNotWrittenWithoutTheSave) {
  testing::TempDir dir;
  ASSERT_TRUE(warmUp(dir.path()));
  const std::map<std::string, std::string> before = gameFiles(dir.path());

  DoorVisit visit = startDoor(dir.path());
  ASSERT_TRUE(announceAndWrite(visit.caller())) << visit.describe();
  visit.door().signal(SIGKILL);
  const ChildEnd end = visit.door().endWithin(kStepMs);
  ASSERT_TRUE(end.ended && !end.exited && end.signal == SIGKILL) << visit.describe();

  // The next load settles whatever the kill left; nothing of the visit is
  // there.
  GameState loaded;
  loaded.directory = dir.path();
  loadWorld(loaded);
  EXPECT_EQ(changedFiles(before, gameFiles(dir.path())), std::vector<std::string>{});
  EXPECT_FALSE(paperHolds(dir.path(), "--- " + std::string(kAnnouncement)));
  EXPECT_FALSE(nationTwoHasMessage(dir.path()));
}

TEST(VisitKilledBeforeItsSave, TheSameVisitQuitSavesTheNewsAndTheMessageWithTheWorld) {
  testing::TempDir dir;
  ASSERT_TRUE(warmUp(dir.path()));

  DoorVisit visit = startDoor(dir.path());
  Connection& caller = visit.caller();
  ASSERT_TRUE(announceAndWrite(caller)) << visit.describe();
  ASSERT_TRUE(caller.type("Q") && caller.waitFor("W,?] ") && caller.type("Q") && caller.waitFor("sure? ") &&
              caller.type("Y"))
      << visit.describe();
  ASSERT_TRUE(visit.end(10000).exitedWith(0)) << visit.describe();

  EXPECT_TRUE(paperHolds(dir.path(), "--- " + std::string(kAnnouncement)));
  EXPECT_TRUE(nationTwoHasMessage(dir.path()));
}

}  // namespace
}  // namespace realm::e2e
