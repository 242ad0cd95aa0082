// Any bytes of a text file shown on the local screen: the interpreter never
// crashes, and the cursor never leaves the screen.
#include <cstdlib>

#include "ansi/ansi_display.hpp"

using namespace realm;

namespace {

// Counts the music's time instead of keeping it, and bounds it.
class CountingSpeaker : public Speaker {
 public:
  void tone(int hertz) override {
    if (hertz < 0) std::abort();
  }
  void silence() override {}
  void delay(int milliseconds) override {
    if (milliseconds < 0) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LocalScreen screen;
  CountingSpeaker speaker;
  ansi::AnsiDisplay display(screen, speaker);
  display.ansiInit();
  for (std::size_t i = 0; i < size; ++i) {
    display.putChar(static_cast<char>(data[i]));
    if (screen.absoluteColumn() < 1 || screen.absoluteColumn() > 80 || screen.absoluteRow() < 1 ||
        screen.absoluteRow() > 25)
      std::abort();
  }
  return 0;
}
