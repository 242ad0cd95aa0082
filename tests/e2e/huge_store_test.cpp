// Long message stores: one far larger than the game ever makes (a sparse
// 64 GiB file) stops the visit that reaches it at once, instead of being
// read through under the game's lock for minutes; a long one the game may
// make is read no further once its caller has hung up.

#include <sys/stat.h>

#include <fstream>

#include "game_directory.hpp"
#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/message_record.hpp"
#include "world/tables.hpp"

namespace realm::e2e {
namespace {

// The bytes the store takes on the disk, beside its size: a write
// anywhere in the sparse file would add to them.
std::pair<long long, long long> sizeAndBlocks(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {-1, -1};
  return {static_cast<long long>(info.st_size), static_cast<long long>(info.st_blocks)};
}

// The game's other files, with their bytes.
std::map<std::string, std::string> otherGameFiles(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".RLM" && entry.path().filename() != kMessagesFile)
      files[entry.path().filename().string()] = fileText(entry.path());
  return files;
}

// A store larger than the game can make is damaged: the visit stops with
// the run-time report naming it as soon as it reaches it.
TEST(HugeStore, AVisitReachingASparse64GiBMessageStoreStopsAtOnceWithTheGameUnchanged) {
  testing::TempDir scratch;
  const std::filesystem::path game = scratch.path() / "game";
  std::filesystem::create_directory(game);
  ASSERT_TRUE(warmUp(game));
  const std::filesystem::path store = game / kMessagesFile;
  std::filesystem::resize_file(store, 64ULL << 30);
  const std::map<std::string, std::string> before = otherGameFiles(game);
  const auto storeBefore = sizeAndBlocks(store);

  DoorVisit visit = startDoor(game);
  ASSERT_TRUE(visit.started());
  Connection& caller = visit.caller();
  ASSERT_TRUE(caller.waitFor("(-*-)")) << visit.describe();
  ASSERT_TRUE(caller.type("x"));
  const ChildEnd end = visit.end(kStepMs);
  ASSERT_TRUE(end.ended && end.exited) << visit.describe();
  EXPECT_NE(end.code, 0);
  const std::string log = fileText(game / "REALMHLD.LOG");
  EXPECT_NE(log.find("Runtime error 100 at MESSAGES.RLM."), std::string::npos) << log;
  EXPECT_EQ(sizeAndBlocks(store), storeBefore);
  EXPECT_EQ(otherGameFiles(game), before);
}

std::string messageImage(const std::string& text, int recipient) {
  MessageRecord message;
  message.setText(text);
  message.setSender(kNoSender);
  message.setRecipient(recipient);
  return {reinterpret_cast<const char*>(message.bytes().data()), MessageRecord::kSize};
}

// A caller who hangs up while a long store is delivered: the delivery
// stops at the next block, so a message far into the store stays waiting
// (it was never shown). The caller reads only the first message; the rest
// fill the line, so the door cannot get past them before the hang-up.
TEST(HugeStore, ACallerWhoHangsUpDuringTheDeliveryOfALongStoreEndsItThere) {
  testing::TempDir scratch;
  const std::filesystem::path game = scratch.path() / "game";
  std::filesystem::create_directory(game);
  ASSERT_TRUE(warmUp(game));  // Mary Jones rules nation 1
  const std::filesystem::path store = game / kMessagesFile;
  // Some 300 kB on the line, more than the door queues and a pipe holds
  // together (twice over): the door waits on the line in their first
  // blocks until the caller reads or hangs up.
  std::string early;
  constexpr int kEarlyMessages = 1600;
  const std::string filler(140, '.');
  for (int i = 1; i <= kEarlyMessages; ++i)
    early += messageImage("Early message " + std::to_string(i) + " " + filler, 1);
  writeFile(store, early);
  // A gigabyte of free records, then one more message.
  const long long lastRecord = (1LL << 30) / MessageRecord::kSize;
  std::filesystem::resize_file(store, static_cast<std::uintmax_t>(lastRecord * MessageRecord::kSize));
  const std::string last = messageImage("The last message", 1);
  {
    std::ofstream out(store, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(lastRecord * MessageRecord::kSize);
    out.write(last.data(), static_cast<std::streamsize>(last.size()));
  }

  DoorVisit visit = startDoor(game);
  ASSERT_TRUE(visit.started());
  Connection& caller = visit.caller();
  ASSERT_TRUE(caller.waitFor("(-*-)")) << visit.describe();
  ASSERT_TRUE(caller.type("x"));
  ASSERT_TRUE(caller.waitFor("Early message 1 ")) << visit.describe();
  caller.hangUp();
  const ChildEnd end = visit.end(kStepMs);
  ASSERT_TRUE(end.exitedWith(0)) << visit.describe();
  EXPECT_NE(fileText(game / "REALMHLD.LOG").find("carrier lost"), std::string::npos);
  std::ifstream in(store, std::ios::binary);
  in.seekg(lastRecord * MessageRecord::kSize);
  std::string found(MessageRecord::kSize, '\0');
  in.read(found.data(), static_cast<std::streamsize>(found.size()));
  EXPECT_EQ(found, last);
}

}  // namespace
}  // namespace realm::e2e
