#pragma once
#include <memory>
#include <string>

#include "door/line/layered_line.hpp"
#include "door/line/utf8_decoder.hpp"

// The UTF-8 layer of the caller's line, for terminals that speak UTF-8
// rather than the PC's code page 437, both ways: every byte above 127 sent
// to the caller is translated from code page 437 to UTF-8, and what the
// caller types is decoded into the code page 437 keys it stands for
// (Utf8Decoder). Only a whole key counts as received: a character's first
// byte alone does not make dataReady() true.
//
// Made with translation off, the layer passes bytes through both ways until
// it is told what the caller's terminal speaks (the --utf8=auto probe). For
// a BBS that converts the door's output itself but hands over the caller's
// bytes raw (--utf8=input), only the input is decoded, and bytes that are
// no code page 437 character's UTF-8 are taken as code page 437.

namespace realm {

enum class Utf8Mode {
  off,    // code page 437 both ways
  both,   // UTF-8 both ways
  input,  // code page 437 out; in, UTF-8 where it spells a code page 437 character
};

class Utf8Line final : public LayeredLine {
 public:
  explicit Utf8Line(std::unique_ptr<Line> inner, Utf8Mode mode = Utf8Mode::both)
      : LayeredLine(std::move(inner)), mode_(mode), decoder_(fallbackOf(mode)) {}

  void setMode(Utf8Mode mode) {
    mode_ = mode;
    decoder_ = Utf8Decoder(fallbackOf(mode));
  }
  Utf8Mode mode() const { return mode_; }
  // Bytes the caller sent that were taken off the line before the layer
  // knew how to read them: received again (decoded as the layer now
  // decodes) ahead of anything the line holds. At most kLineReadBytes.
  void putBack(std::string_view bytes);

  void send(std::string_view bytes) override;

 private:
  std::string keysOf(const std::string& received) override { return decode(received); }
  std::string decode(std::string_view bytes);
  static Utf8Fallback fallbackOf(Utf8Mode mode) {
    return mode == Utf8Mode::input ? Utf8Fallback::cp437 : Utf8Fallback::drop;
  }

  Utf8Mode mode_;
  Utf8Decoder decoder_;
};

}  // namespace realm
