#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "console/console.hpp"
#include "console/format/number_format.hpp"
#include "console/game.hpp"
#include "console/sysop_word.hpp"
#include "door/stdio_terminal.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "platform/runtime_error.hpp"
#include "platform/visit_lock.hpp"
#include "play/visit.hpp"

namespace {

std::string askLocal(const char* prompt) {
  std::cerr << prompt << std::flush;
  std::string answer;
  std::getline(std::cin, answer);
  return answer;
}

}  // namespace

int main() {
  using namespace realm;
  try {
    auto lock = VisitLock::tryAcquire(".");
    if (!lock) {
      std::cout << "Another caller is playing Realmholds right now; please try again later.\r\n";
      return 0;
    }
    std::string first = askLocal("First name: ");
    std::string last = askLocal("Last name: ");
    SystemClock clock;
    SeededRandom random(static_cast<std::uint64_t>(clock.monotonicMs()) ^ static_cast<std::uint64_t>(getpid()));
    StdioTerminal terminal(upperCase(first), upperCase(last));
    Console console(terminal);
    GameState state;
    Game game{state, console, random, clock};
    game.sysopWord = sysopWordFrom(std::getenv("REALMHOLDS_SYSOP_WORD"));
    runVisit(game);
  } catch (const ProgramExit& end) {
    return end.code();
  } catch (const RuntimeError& error) {
    std::cerr << error.report() << "\n";
    return error.code();
  }
}
