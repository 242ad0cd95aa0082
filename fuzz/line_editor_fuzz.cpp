// Keys of every kind at the line editor, the menu key, the yes/no answer
// and the bounded number question: nothing may crash, and every answer
// stays within what was asked.
#include <cstdlib>

#include "console/console.hpp"
#include "console/game.hpp"
#include "console/numbers.hpp"
#include "fuzz_terminal.hpp"

using namespace realm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzTerminal terminal(data, size);
  Console console(terminal);
  GameState state;
  fuzz::CyclingRandom random;
  fuzz::StillClock clock;
  Game game(state, console, random, clock);
  try {
    for (;;) {
      std::string line = console.readTextLine(25);
      if (line.size() > 25) std::abort();
      for (char c : line)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127 || static_cast<unsigned char>(c) == 255) std::abort();
      if (console.readMenuKey("ADEHIMNPQSW?") == '?') console.askYesNo();
      double amount = 7;
      game.commandAborted = false;
      askNumber(game, amount, -100000, 100000);
      if (amount < -100000 || amount > 100000) std::abort();
      if (game.commandAborted && amount != 7) std::abort();
    }
  } catch (const fuzz::InputEnd&) {
  }
  return 0;
}
