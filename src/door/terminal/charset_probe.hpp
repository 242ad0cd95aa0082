#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "door/terminal/input_wait.hpp"
#include "platform/time/clock.hpp"
#include "platform/line/line.hpp"

// --utf8=auto: asks the caller's terminal whether it speaks UTF-8, as
// today's BBSes do. From the start of the line it asks for the cursor
// position (ESC [6n), sends one character that is one column wide in UTF-8
// and two in code page 437 or Latin-1 (the no-break space, C2 A0), and asks
// again. A terminal that moved one column speaks UTF-8; one that moved two,
// or did not answer within a second, is taken to speak code page 437.
//
// The probe is only sent to a caller the drop file calls ANSI (a terminal
// without ANSI would never answer and would show "[6n" as text). Whatever
// was shown, answer or not, a carriage return, blanks and a carriage
// return wipe it: an ANSI terminal shows at most the two glyphs of the
// character, a terminal that shows escapes as text at most twelve columns.

namespace realm {

inline constexpr std::string_view kCharsetProbe = "\r\x1b[6n\xc2\xa0\x1b[6n";
inline constexpr std::string_view kCharsetProbeWipe = "\r            \r";
inline constexpr int kCharsetProbeWaitMs = 1000;

// A cursor position report, ESC [ row ; column R.
struct CursorPosition {
  int row = 0;
  int column = 0;
  bool operator==(const CursorPosition&) const = default;
};

// Takes the terminal's answers out of what the caller sends meanwhile: a
// pure parser fed bytes. Everything that is no part of a report is kept,
// in order, for the game (at most kLineReadBytes).
class CursorReportParser {
 public:
  void feed(std::string_view bytes);
  // The wait is over: a lone ESC was the caller's Escape key and is kept;
  // an unfinished report is dropped.
  void finish();
  // The first two reports; later ones are taken out but not kept.
  const std::vector<CursorPosition>& reports() const { return reports_; }
  bool bothAnswered() const { return reports_.size() == 2; }
  // The terminal moved one column on the same row: it speaks UTF-8.
  bool speaksUtf8() const;
  const std::string& typed() const { return typed_; }

 private:
  enum class State { ground, escape, csi };
  void ground(char c);
  void keep(std::string_view bytes);
  void endSequence(char final);

  State state_ = State::ground;
  std::string sequence_;  // ESC [ and the parameters so far
  std::vector<CursorPosition> reports_;
  std::string typed_;
};

struct CharsetAnswer {
  bool utf8 = false;
  std::string typed;  // the caller's keys that came meanwhile
};

// Sends the probe on `line`, waits in `wait` (never longer than a second by
// `clock`, and not at all once the carrier is lost) and wipes what the
// probe may have shown.
CharsetAnswer probeCharset(Line& line, Clock& clock, InputWait& wait);

}  // namespace realm
