// The peak memory of intercepting a nation's messages (intelligence, C)
// with none and with 1,000,000 waiting for it, in a process of its own so
// that nothing else raises the peak.
#include "console/console.hpp"
#include "departments/civil/intelligence.hpp"
#include "measure.hpp"
#include "world/side_stores.hpp"

int main() {
  using namespace realm;
  GameState spied = bench::loadedNewGame();
  spied.playerNation = 1;
  bench::NoRandom random;
  SystemClock clock;
  auto intercept = [&] {
    spied.player().setSpyOperationsLeft(5);
    bench::SilentTerminal caller("2\r");
    Console screen(caller);
    Game spy(spied, screen, random, clock);
    interceptCommunications(spy);
    return bench::peakMemoryMb();
  };
  const double none = intercept();
  bench::appendRecords<MessageRecord>(spied.file(kMessagesFile), 1'000'000, [](long i) {
    MessageRecord message;
    message.setText("Intercepted, number " + std::to_string(i));
    message.setSender(3);
    message.setRecipient(2);
    return message;
  });
  const double million = intercept();
  bench::report("interception, none waiting, peak memory", none, "MB", "-");
  bench::report("interception, 1M waiting, peak memory", million, "MB", "< 8 MB");
  std::filesystem::remove_all(spied.directory);
}
