#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/time/clock.hpp"

// The PC speaker: stands in for the timer-driven speaker tone (sound on,
// sound off) and the millisecond delay that times the notes.

namespace realm {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Starts a tone of the given frequency in hertz; 18 Hz or less gives no
  // tone (the PC's timer cannot divide that low).
  virtual void tone(int hertz) = 0;
  // Stops the tone.
  virtual void silence() = 0;
  // Waits the given number of milliseconds, the tone sounding or not.
  virtual void delay(int milliseconds) = 0;
};

// The Linux speaker: there is no sound device, so tones are not heard, but
// every wait is kept through the clock, so music takes as long as it would
// on the PC. `beforeWait`, when given, runs before each wait: the door
// sends what it has queued for the caller and brings the sysop's view up
// to date, so the text in front of the music is seen while it plays.
class TimedSpeaker final : public Speaker {
 public:
  explicit TimedSpeaker(Clock& clock, std::function<void()> beforeWait = {})
      : clock_(clock), beforeWait_(std::move(beforeWait)) {}
  void tone(int) override {}
  void silence() override {}
  void delay(int milliseconds) override;
  void setBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }

 private:
  Clock& clock_;
  std::function<void()> beforeWait_;
};

// Records every call, for tests and for a sysop terminal that wants to
// know what would have been heard. Waits take no time.
class RecordingSpeaker final : public Speaker {
 public:
  struct Event {
    enum class Kind { Tone, Silence, Delay } kind;
    int value;  // hertz for Tone, milliseconds for Delay, 0 for Silence
    bool operator==(const Event&) const = default;
  };

  void tone(int hertz) override { events.push_back({Event::Kind::Tone, hertz}); }
  void silence() override { events.push_back({Event::Kind::Silence, 0}); }
  void delay(int milliseconds) override { events.push_back({Event::Kind::Delay, milliseconds}); }

  // The events as text: "tone 1760,wait 437,off,wait 62,off".
  std::string text() const;

  std::vector<Event> events;
};

}  // namespace realm
