// Any music string: no division by zero, no note outside the table, no
// negative wait.
#include <cstdlib>
#include <string_view>

#include "ansi/music.hpp"

using namespace realm;

namespace {

class CheckingSpeaker : public Speaker {
 public:
  void tone(int hertz) override {
    if (hertz < 0 || hertz > 20000) std::abort();
  }
  void silence() override {}
  void delay(int milliseconds) override {
    if (milliseconds < 0) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckingSpeaker speaker;
  ansi::MusicPlayer player(speaker);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Several strings in a row, as a file plays them, split at Ctrl-N.
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\x0e', start);
    if (end == std::string_view::npos) end = text.size();
    player.playMusic(text.substr(start, end - start));
    if (player.octave() < 0 || player.octave() > 6) std::abort();
    start = end + 1;
  }
  return 0;
}
