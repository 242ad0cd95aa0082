/*
 * Keeps the waits between notes through the clock, and renders recorded speaker calls as
 * comma-separated text.
 */
#include "platform/pc/speaker.hpp"

namespace realm {

void TimedSpeaker::delay(int milliseconds) {
  // A wait of zero or less skips the callback as well as the sleep.
  if (milliseconds <= 0) return;
  if (beforeWait_) beforeWait_();
  clock_.delay(milliseconds);
}

std::string RecordingSpeaker::text() const {
  std::string out;
  for (const Event& event : events) {
    if (!out.empty()) out += ',';
    switch (event.kind) {
      case Event::Kind::Tone:
        out += "tone " + std::to_string(event.value);
        break;
      case Event::Kind::Silence:
        out += "off";
        break;
      case Event::Kind::Delay:
        out += "wait " + std::to_string(event.value);
        break;
    }
  }
  return out;
}

}  // namespace realm
