#include "ansi/music.hpp"

#include <array>
#include <cctype>
#include <string>

namespace realm::ansi {
namespace {

constexpr int kNotes = 84;
// The top octave, notes 73..84; each lower note is the one 12 above halved.
constexpr std::array<int, 12> kTopOctave = {4192, 4448, 4704, 4992, 5280, 5600,
                                            5920, 6272, 6656, 7040, 7456, 7904};
// Offsets of C D E F G A B within the octave, indexed by letter - 'A'.
constexpr std::array<int, 7> kLetterOffset = {9, 11, 0, 2, 4, 5, 7};

// Mended: a long run of dots or a tempo of 1 with a huge length could make
// a wait overflow an int or stall the door for days; every wait handed to
// the speaker is cut to ten minutes.
constexpr double kLongestWait = 600000.0;

// The times are exact fractions (60000 / tempo, 1 / length, 7/8...), but
// their binary approximations can land a hair below a whole number: at
// tempo 1 an L7 note sounds exactly 30000 ms, computed 29999.999999999996.
// A relative nudge far below any real fraction keeps such a whole number
// whole before the fraction is dropped.
constexpr double kRoundingSlack = 1e-12;

int wholeMs(double ms) {
  if (!(ms > 0.0)) return 0;
  if (ms > kLongestWait) ms = kLongestWait;
  return static_cast<int>(ms + ms * kRoundingSlack);
}

constexpr std::array<int, kNotes + 1> makeTable() {
  std::array<int, kNotes + 1> table{};
  for (int i = 0; i < 12; ++i) table[73 + i] = kTopOctave[i];
  for (int note = 72; note >= 1; --note) table[note] = table[note + 12] / 2;
  return table;
}
constexpr std::array<int, kNotes + 1> kFrequency = makeTable();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the run of digits after position i (the command letter) and leaves
// i on the last digit taken; no digits gives 0.
double readNumber(const std::string& s, std::size_t& i) {
  double n = 0.0;
  while (i + 1 < s.size() && isDigit(s[i + 1])) {
    ++i;
    n = n * 10.0 + (s[i] - '0');
  }
  return n;
}

bool nextDigit(const std::string& s, std::size_t i) { return i + 1 < s.size() && isDigit(s[i + 1]); }

}  // namespace

int noteFrequency(int note) { return note >= 1 && note <= kNotes ? kFrequency[note] : 0; }

void MusicPlayer::musicDefaults() {
  octave_ = 4;
  articulation_ = 7.0 / 8.0;
  noteLength_ = 0.25;
  beat_ = 500.0;
}

void MusicPlayer::playNote(int note, double fullLength, int dots) {
  // The sound time is a whole number of milliseconds before each dot
  // lengthens it by half: C4. at the defaults sounds 437 x 1.5 = 655 ms.
  int sound = wholeMs(fullLength * articulation_);
  for (int d = 0; d < dots; ++d) sound = wholeMs(sound * 1.5);
  const int rest = wholeMs(fullLength * (1.0 - articulation_));
  const int hertz = noteFrequency(note);
  // Mended: a note outside the table (B sharp in octave 6, C flat in
  // octave 0, N above 84) has no frequency; it is kept as a silent note of
  // the same timing instead of reading past the table.
  if (hertz > 0) {
    speaker_.tone(hertz);
  } else {
    speaker_.silence();
  }
  speaker_.delay(sound);
  speaker_.silence();
  speaker_.delay(rest);
}

// A note by letter at position i: its sharp or flat, its length and its
// dots follow it; i ends on the last of them.
void MusicPlayer::playLetterNote(char letter, const std::string& s, std::size_t& i) {
  int note = octave_ * 12 + kLetterOffset[letter - 'A'] + 1;
  if (s[i + 1] == '#' || s[i + 1] == '+') {
    ++i;
    ++note;
  } else if (s[i + 1] == '-') {
    ++i;
    --note;
  }
  double full = (noteLength_ / 0.25) * beat_;
  if (nextDigit(s, i)) {
    const double n = readNumber(s, i);
    // Mended: a note length of 0 would divide by zero; the note keeps the
    // current length instead, as L0 does.
    if (n > 0.0) full = (4.0 / n) * beat_;
  }
  int dots = 0;
  while (s[i + 1] == '.') {
    ++i;
    ++dots;
  }
  playNote(note, full, dots);
}

// Note n of the table at the current length; N0 is a rest as long as a
// note would sound.
void MusicPlayer::playNumberedNote(double n) {
  const double full = (noteLength_ / 0.25) * beat_;
  if (n == 0.0) {
    speaker_.silence();
    speaker_.delay(wholeMs(full * articulation_));
  } else {
    playNote(n > kNotes ? kNotes + 1 : static_cast<int>(n), full, 0);
  }
}

// A pause of length n, held to 1..64.
void MusicPlayer::playPause(double n) {
  if (n < 1.0) n = 1.0;
  if (n > 64.0) n = 64.0;
  speaker_.silence();
  speaker_.delay(wholeMs((4.0 / n) * beat_));
}

// MN normal, ML legato, MS staccato; any other letter changes nothing.
void MusicPlayer::setArticulation(char x) {
  if (x == 'N') {
    articulation_ = 7.0 / 8.0;
  } else if (x == 'L') {
    articulation_ = 1.0;
  } else if (x == 'S') {
    articulation_ = 3.0 / 4.0;
  }
}

void MusicPlayer::playMusic(std::string_view text) {
  // 1-based positions as in the command language; the blank at the end
  // lets every command look one character ahead.
  std::string s = " ";
  s += text.substr(0, 254);
  s += ' ';
  const std::size_t length = s.size() - 1;  // positions 1..length
  for (std::size_t i = 1; i < length; ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    switch (c) {
      case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G':
        playLetterNote(c, s, i);
        break;
      case 'N':
        playNumberedNote(readNumber(s, i));
        break;
      case 'O': {
        ++i;
        const char d = s[i];
        octave_ = d >= '0' && d <= '6' ? d - '0' : 4;
        break;
      }
      case '<':
        if (octave_ > 0) --octave_;
        break;
      case '>':
        if (octave_ < 6) ++octave_;
        break;
      case 'L': {
        const double n = readNumber(s, i);
        if (n > 0.0) noteLength_ = 1.0 / n;
        break;
      }
      case 'T': {
        const double n = readNumber(s, i);
        // Mended: a tempo of 0 (or T without digits) would divide by zero;
        // it leaves the tempo as it was.
        if (n > 0.0) beat_ = (60.0 / n) * 1000.0;
        break;
      }
      case 'P':
        playPause(readNumber(s, i));
        break;
      case 'M':
        ++i;
        setArticulation(s[i]);  // no case conversion here
        break;
      default:
        break;
    }
  }
  speaker_.silence();
}

}  // namespace realm::ansi
