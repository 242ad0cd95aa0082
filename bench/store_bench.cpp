// The message store at 100,000 records: one sendMessage that has to walk
// the whole store to append, and the delivery of the caller's messages.
#include "measure.hpp"
#include "newgame/new_game.hpp"
#include "play/admission.hpp"
#include "platform/files/typed_file.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"
#include "console/console.hpp"

int main() {
  using namespace realm;
  GameState state = bench::loadedNewGame();

  // 100,000 waiting messages, none for nation 1 and none free.
  constexpr int kRecords = 100000;
  {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(kRecords) * MessageRecord::kSize);
    MessageRecord record;
    record.setText("A message that waits for a ruler who never calls again.");
    record.setSender(2);
    for (int i = 0; i < kRecords; ++i) {
      record.setRecipient(2 + i % 19);
      bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
    }
    replaceFileAtomically(state.file(kMessagesFile), bytes);
  }
  double send = bench::meanMilliseconds(5, [&] { sendMessage(state, "Hello", 3, 1); });
  bench::report("sendMessage, 100,000-record store", send, "ms", "< 50 ms");

  bench::SilentTerminal terminal;
  Console console(terminal);
  bench::NoRandom random;
  SystemClock clock;
  Game game(state, console, random, clock);
  double deliver = bench::meanMilliseconds(5, [&] { deliverMessages(game, 1); });
  bench::report("deliverMessages, 100,000-record store", deliver, "ms", "< 50 ms");
  std::filesystem::remove_all(state.directory);
}
