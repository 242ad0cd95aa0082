/*
 * Hands out fuzz bytes as keys until InputEnd is thrown, and draws repeatable numbers from one
 * shared counter.
 */
#include "fuzz_terminal.hpp"

#include <cstdlib>

namespace realm::fuzz {

void FuzzTerminal::setForeground(int colour) {
  if (colour < 0 || colour > 15) std::abort();  // the console never sends another
}

char FuzzTerminal::getKey() {
  if (next_ >= size_) throw InputEnd{};
  return static_cast<char>(data_[next_++]);
}

double CyclingRandom::real() { return static_cast<double>(counter_++ % 97) / 97.0; }

// An empty range gives 0 and leaves the counter alone, avoiding modulo by zero.
int CyclingRandom::below(int n) { return n <= 0 ? 0 : static_cast<int>(counter_++ % static_cast<unsigned>(n)); }

}  // namespace realm::fuzz
