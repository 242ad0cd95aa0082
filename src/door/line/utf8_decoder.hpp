#pragma once
#include <optional>
#include <string>

// The keys a caller types on a terminal that speaks UTF-8, as the PC's
// code page 437 characters they stand for. A pure state machine fed one
// byte at a time: no descriptor, no clock.
//
//   00..7F                 the key itself
//   a whole character      its code page 437 byte 128..255 (é, C3 A9, is 82)
//   a character the PC     nothing, like any key the game does not take
//   cannot show            (an emoji, a CJK letter, a combining accent)
//   a broken sequence      nothing; the byte that breaks it is decoded
//                          afresh, so a lead byte followed by "a" gives "a"
//   an overlong form, a    nothing (C0, C1, F5..FF, E0 80.., ED A0.., F4 90..)
//   surrogate, beyond
//   U+10FFFF
//
// The start of a character waits, without a time limit, for the byte after
// it, which either finishes the character or is decoded afresh. It is no
// key and never holds one back (the next key typed always comes out), and a
// character cut in two by the line's reads still arrives whole.
//
// For a door whose callers speak either (--utf8=input), the decoder can
// give back what is no code page 437 character's UTF-8 instead of dropping
// it: those bytes are then the code page 437 keys they are, so a caller
// typing é as C3 A9 and one typing it as 82 both get é.

namespace realm {

// What becomes of bytes that are no code page 437 character in UTF-8.
enum class Utf8Fallback {
  drop,   // nothing: the caller speaks UTF-8
  cp437,  // the bytes themselves: the caller may speak code page 437
};

class Utf8Decoder {
 public:
  explicit Utf8Decoder(Utf8Fallback fallback = Utf8Fallback::drop) : fallback_(fallback) {}
  // One byte from the caller; the keys it completes (with the drop
  // fallback at most one), appended to `keys`.
  void feed(char byte, std::string& keys);
  // The same, for the drop fallback.
  std::optional<char> feed(char byte);
  // Part of a character has arrived; the rest has not.
  bool pending() const { return left_ > 0; }

 private:
  void start(unsigned char byte);
  // A character under way that makes no key: given back or dropped.
  void giveUp(std::string& keys);

  Utf8Fallback fallback_;
  std::string held_;  // the bytes of the character under way

  char32_t value_ = 0;
  int left_ = 0;              // continuation bytes still to come
  unsigned char low_ = 0x80;  // the range the next continuation byte must lie in
  unsigned char high_ = 0xBF;
};

}  // namespace realm
