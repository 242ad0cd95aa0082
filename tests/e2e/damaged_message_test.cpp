// Waiting messages from or to no nation, as only a damaged file holds them:
// the caller still reaches the menu. One from no nation is delivered as a
// notice of the game; one to no nation stays as it is, never delivered.

#include <gtest/gtest.h>

#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/message_record.hpp"
#include "world/tables.hpp"

namespace realm {
namespace {

std::string messageImage(const std::string& text, int sender, int recipient) {
  MessageRecord message;
  message.setText(text);
  message.setSender(sender);
  message.setRecipient(recipient);
  return {reinterpret_cast<const char*>(message.bytes().data()), MessageRecord::kSize};
}

// Mended: such a message stopped every visit of its recipient with run-time
// error 100, after the messages before it had been shown and freed.
TEST(DamagedMessages, ACallerWithMessagesFromAndToNoNationReachesTheMenu) {
  testing::TempDir scratch;
  const std::filesystem::path game = scratch.path() / "game";
  std::filesystem::create_directory(game);
  ASSERT_TRUE(e2e::warmUp(game));
  // Mary Jones took nation 1 in the warm-up.
  const std::string forNobody = messageImage("For nobody", 3, 25);
  e2e::writeFile(game / kMessagesFile, e2e::fileText(game / kMessagesFile) + messageImage("From nation 0", 0, 1) +
                                           forNobody + messageImage("From nation 22", 22, 1));
  const std::size_t records = e2e::fileText(game / kMessagesFile).size() / MessageRecord::kSize;

  e2e::DoorVisit visit = e2e::startDoor(game);
  ASSERT_TRUE(visit.started());
  e2e::Connection& caller = visit.caller();
  for (const e2e::VisitStep& step : {e2e::VisitStep{"(-*-)", "x"}, {"W,?] ", "Q"}, {"sure? ", "Y"}}) {
    ASSERT_TRUE(caller.waitFor(step.prompt)) << visit.describe();
    ASSERT_TRUE(caller.type(step.keys));
  }
  const e2e::ChildEnd end = visit.end(10000);
  ASSERT_TRUE(end.ended && end.exited) << visit.describe();
  EXPECT_EQ(end.code, 0);
  const std::string said = caller.plain();
  EXPECT_NE(said.find("From nation 0\n-----\nFrom nation 22\n-----\n"), std::string::npos) << said;
  EXPECT_EQ(said.find("Message from"), std::string::npos) << said;
  EXPECT_EQ(said.find("For nobody"), std::string::npos) << said;
  const std::string store = e2e::fileText(game / kMessagesFile);
  ASSERT_EQ(store.size(), records * MessageRecord::kSize);
  EXPECT_EQ(store.substr((records - 2) * MessageRecord::kSize, MessageRecord::kSize), forNobody);
}

}  // namespace
}  // namespace realm
