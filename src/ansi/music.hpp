#pragma once
#include <string>
#include <string_view>

#include "platform/pc/speaker.hpp"

// Music strings carried by text files: a small language of notes (A..G
// with # + - sharps and flats, a length and dots), note numbers (N),
// octaves (O < >), lengths (L), tempo (T), pauses (P) and articulation
// (MN normal, ML legato, MS staccato), played note by note on a Speaker.

namespace realm::ansi {

// Frequency in hertz of note 1..84 (12 a octave from C; note 34 is 440);
// 0 for any other number.
int noteFrequency(int note);

class MusicPlayer {
 public:
  explicit MusicPlayer(Speaker& speaker) : speaker_(speaker) { musicDefaults(); }

  // Octave 4, articulation 7/8, note length 1/4, beat 500 ms (tempo 120).
  void musicDefaults();
  // Plays the string (its first 254 characters) and returns when it is
  // done; the music state keeps what the string changed.
  void playMusic(std::string_view text);

  int octave() const { return octave_; }
  double articulation() const { return articulation_; }
  double noteLength() const { return noteLength_; }  // fraction of a whole note
  double beat() const { return beat_; }              // ms of a quarter note

 private:
  void playNote(int note, double fullLength, int dots);
  void playLetterNote(char letter, const std::string& s, std::size_t& i);
  void playNumberedNote(double n);
  void playPause(double n);
  void setArticulation(char x);

  Speaker& speaker_;
  int octave_ = 4;
  double articulation_ = 7.0 / 8.0;
  double noteLength_ = 0.25;
  double beat_ = 500.0;
};

}  // namespace realm::ansi
