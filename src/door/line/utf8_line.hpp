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
// it is told what the caller's terminal speaks (the --utf8=auto probe).

namespace realm {

class Utf8Line final : public LayeredLine {
 public:
  explicit Utf8Line(std::unique_ptr<Line> inner, bool translating = true)
      : LayeredLine(std::move(inner)), translating_(translating) {}

  // Turns the translation on or off, both ways.
  void setTranslating(bool on) { translating_ = on; }
  bool translating() const { return translating_; }
  // Bytes the caller sent that were taken off the line before the layer
  // knew how to read them: received again (decoded as the layer now
  // decodes) ahead of anything the line holds. At most kLineReadBytes.
  void putBack(std::string_view bytes);

  void send(std::string_view bytes) override;

 private:
  std::string keysOf(const std::string& received) override { return decode(received); }
  std::string decode(std::string_view bytes);

  bool translating_;
  Utf8Decoder decoder_;
};

}  // namespace realm
