#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "platform/line/carriage_return_folder.hpp"

// Turns the bytes a terminal sends for its keys into the key codes of the
// PC keyboard: plain characters as they are, extended keys as 0 followed by
// the PC scan code. A pure state machine: bytes go in, codes come out, no
// descriptor and no clock; whoever feeds it decides when a lone ESC has
// waited long enough (endOfBurst()).
//
//   ESC [ A / B / C / D      up 72, down 80, right 77, left 75
//   ESC [ H / F, ESC [ 1~ 4~ home 71, end 79
//   ESC [ 2~ 3~ 5~ 6~        insert 82, delete 83, page up 73, page down 81
//   ESC O P..S, ESC [ 11~..  F1..F4 59..62, F5..F10 63..68
//   ESC letter               Alt-letter (Alt-D 32, Alt-C 46, Alt-I 23, Alt-H 35)
//   DEL (127)                backspace 8
//   CR LF, CR NUL            one carriage return; a lone LF is a carriage return
//   UTF-8                    the code page 437 byte of the same glyph
//
// Any other sequence is dropped whole.

namespace realm {

// How long the rest of an escape sequence may take to arrive from a
// terminal before what came is taken as it stands (endOfBurst()).
inline constexpr int kKeySequenceWaitMs = 25;

class PcKeyDecoder {
 public:
  // Feeds bytes; the codes of every complete key are appended to the queue.
  void feed(std::string_view bytes);
  // No more bytes came for a while: an unfinished ESC becomes the key ESC,
  // an unfinished sequence or UTF-8 character is dropped.
  void endOfBurst();
  // Something is held back waiting for more bytes.
  bool pending() const { return state_ != State::ground; }

  bool keyWaiting() const { return !codes_.empty(); }
  int nextCode();  // only when keyWaiting()
  std::deque<int>& codes() { return codes_; }

  // PC scan code of Alt with a letter; 0 for other characters.
  static int altScanCode(char letter);

 private:
  enum class State { ground, escape, csi, ss3, utf8 };
  void ground(unsigned char byte);
  void finishCsi(unsigned char final);
  void extended(int scan) {
    codes_.push_back(0);
    codes_.push_back(scan);
  }

  State state_ = State::ground;
  std::string parameters_;
  unsigned utf8Value_ = 0;
  int utf8Left_ = 0;
  CarriageReturnFolder folder_;
  std::deque<int> codes_;
};

}  // namespace realm
