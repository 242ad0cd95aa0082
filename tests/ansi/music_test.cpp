#include "ansi/music.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/speaker.hpp"
#include "support/fakes.hpp"

namespace realm::ansi {
namespace {

struct MusicCase {
  const char* music;     // played from the start values
  const char* expected;  // what the speaker was asked, in order
};

// Each row starts from the start values: octave 4, 7/8, 1/4, 500 ms.
const MusicCase kCases[] = {
    // A at the defaults: note 58, 1760 Hz, 437 ms sound and 62 ms silence.
    {"A", "tone 1760,wait 437,off,wait 62,off"},
    // Octave 2: C is note 25, C sharp 26, C flat 24.
    {"O2C", "tone 262,wait 437,off,wait 62,off"},
    {"O2C#", "tone 278,wait 437,off,wait 62,off"},
    {"O2C+", "tone 278,wait 437,off,wait 62,off"},
    {"O2C-", "tone 247,wait 437,off,wait 62,off"},
    // Tempo 60 and eighth notes: 500 ms a note.
    {"T60L8C", "tone 1048,wait 437,off,wait 62,off"},
    // Legato and staccato.
    {"MLC", "tone 1048,wait 500,off,wait 0,off"},
    {"MSC", "tone 1048,wait 375,off,wait 125,off"},
    {"MSMNC", "tone 1048,wait 437,off,wait 62,off"},
    // A dot lengthens the whole-millisecond sound by half, not the silence.
    {"C4.", "tone 1048,wait 655,off,wait 62,off"},
    {"C4..", "tone 1048,wait 982,off,wait 62,off"},
    // The note's own length is for that note only.
    {"C8C", "tone 1048,wait 218,off,wait 31,tone 1048,wait 437,off,wait 62,off"},
    // Suffixes in order sharp, length, dots: C#8. is one note...
    {"C#8.", "tone 1112,wait 327,off,wait 31,off"},
    // ...and in C8# the sharp is a separate, ignored character.
    {"C8#", "tone 1048,wait 218,off,wait 31,off"},
    // Whole milliseconds stay whole: at tempo 1 an L7 note sounds exactly
    // 30000 ms (240000/7 x 7/8), as does a C7; at tempo 25 an L9 staccato
    // note exactly 800 ms.
    {"T1L7C", "tone 1048,wait 30000,off,wait 4285,off"},
    {"T1C7", "tone 1048,wait 30000,off,wait 4285,off"},
    {"T25L9MSC", "tone 1048,wait 800,off,wait 266,off"},
    // Pauses: 4 is a quarter; 0 and none count as 1; 99 as 64.
    {"P4", "off,wait 500,off"},
    {"P0", "off,wait 2000,off"},
    {"P", "off,wait 2000,off"},
    {"P99", "off,wait 31,off"},
    // At tempo 1 the cut to 64 shows in the wait: 240000 / 64.
    {"T1P99", "off,wait 3750,off"},
    // Note numbers: 34 is 440 Hz; 0 is a rest of the note's sound time.
    {"N34", "tone 440,wait 437,off,wait 62,off"},
    {"N0", "off,wait 437,off"},
    {"N1", "tone 65,wait 437,off,wait 62,off"},
    {"N84", "tone 7904,wait 437,off,wait 62,off"},
    // N takes no suffix: the dot is an ignored character.
    {"N34.", "tone 440,wait 437,off,wait 62,off"},
    // Octave steps.
    {"<C", "tone 524,wait 437,off,wait 62,off"},
    {"O0<C", "tone 65,wait 437,off,wait 62,off"},
    {"O6>C", "tone 4192,wait 437,off,wait 62,off"},
    {"O9C", "tone 1048,wait 437,off,wait 62,off"},
    // Lower case works; "mn" is not an articulation command and takes the n.
    {"t200l16cde",
     "tone 1048,wait 65,off,wait 9,tone 1176,wait 65,off,wait 9,tone 1320,wait 65,off,wait 9,off"},
    {"mnC", "tone 1048,wait 437,off,wait 62,off"},
    // Blanks and unknown characters are ignored.
    {" x C ", "tone 1048,wait 437,off,wait 62,off"},
    // L of 0 or no digits leaves the length.
    {"L0C", "tone 1048,wait 437,off,wait 62,off"},
    {"LC", "tone 1048,wait 437,off,wait 62,off"},
    {"", "off"},
};

TEST(PlayMusic, PlaysTheStringFromTheStartValues) {
  for (const MusicCase& c : kCases) {
    RecordingSpeaker speaker;
    MusicPlayer player(speaker);
    player.playMusic(c.music);
    EXPECT_EQ(speaker.text(), c.expected) << c.music;
  }
}

// Mended: the divisions by zero and the notes outside the table.
const MusicCase kGuardedCases[] = {
    // T0 and T alone keep the tempo.
    {"T0C", "tone 1048,wait 437,off,wait 62,off"},
    {"TC", "tone 1048,wait 437,off,wait 62,off"},
    // A note length of 0 keeps the current length.
    {"C0", "tone 1048,wait 437,off,wait 62,off"},
    // B sharp in octave 6 (note 85) and C flat in octave 0 (note 0): silent
    // notes that keep their time.
    {"O6B#", "off,wait 437,off,wait 62,off"},
    {"O0C-", "off,wait 437,off,wait 62,off"},
    // N above 84.
    {"N85", "off,wait 437,off,wait 62,off"},
    {"N999999999999", "off,wait 437,off,wait 62,off"},
    // A flood of dots cannot overflow the wait.
    {"T1C1................................................................",
     "tone 1048,wait 600000,off,wait 30000,off"},
};

TEST(PlayMusic, MendedDivisionsByZeroAndNotesOutsideTheTable) {
  for (const MusicCase& c : kGuardedCases) {
    RecordingSpeaker speaker;
    MusicPlayer player(speaker);
    player.playMusic(c.music);
    EXPECT_EQ(speaker.text(), c.expected) << c.music;
  }
}

TEST(PlayMusic, StateChangesLastAcrossStrings) {
  RecordingSpeaker speaker;
  MusicPlayer player(speaker);
  player.playMusic("T60L8MSO2");
  EXPECT_EQ(player.beat(), 1000.0);
  EXPECT_EQ(player.noteLength(), 0.125);
  EXPECT_EQ(player.articulation(), 0.75);
  EXPECT_EQ(player.octave(), 2);
  speaker.events.clear();
  player.playMusic("C");
  EXPECT_EQ(speaker.text(), "tone 262,wait 375,off,wait 125,off");

  player.musicDefaults();
  speaker.events.clear();
  player.playMusic("A");
  EXPECT_EQ(speaker.text(), "tone 1760,wait 437,off,wait 62,off");
}

TEST(PlayMusic, OctaveIsHeldBetweenZeroAndSix) {
  struct Case {
    const char* music;
    int octave;
  };
  const Case cases[] = {
      {">>>>", 6},  // up from 4, stops at 6
      {"O6>", 6},   // ">" at octave 6 stays
      {"<<<<<", 0}, // down stops at 0
      {"O9", 4},    // not 0..6: octave 4
      {"O0", 0},
      {"O", 4},     // nothing after O
  };
  for (const Case& c : cases) {
    RecordingSpeaker speaker;
    MusicPlayer player(speaker);
    player.playMusic(c.music);
    EXPECT_EQ(player.octave(), c.octave) << c.music;
  }
}

TEST(NoteFrequency, TableHalvesDownFromTheTopOctave) {
  struct Case {
    int note, hertz;
  };
  const Case cases[] = {
      {1, 65},    {12, 123}, {24, 247},  {25, 262},  {34, 440},
      {58, 1760}, {72, 3952}, {73, 4192}, {84, 7904}, {0, 0}, {85, 0}, {-1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(noteFrequency(c.note), c.hertz) << c.note;
}

TEST(TimedSpeaker, KeepsEveryWaitOnTheClock) {
  testing::FakeClock clock;
  TimedSpeaker speaker(clock);
  MusicPlayer player(speaker);
  player.playMusic("AP4MLC");
  EXPECT_EQ(clock.delayedMs, 437 + 62 + 500 + 500);
}

TEST(TimedSpeaker, RunsTheHookBeforeEachWaitThatTakesTime) {
  testing::FakeClock clock;
  std::vector<long long> hookAt;  // the clock's total each time the hook runs
  TimedSpeaker speaker(clock, [&] { hookAt.push_back(clock.delayedMs); });
  MusicPlayer player(speaker);
  player.playMusic("AMLC");  // waits 437, 62, 500 and a silence of 0
  EXPECT_EQ(hookAt, (std::vector<long long>{0, 437, 499}));
  EXPECT_EQ(clock.delayedMs, 999);
}

}  // namespace
}  // namespace realm::ansi
