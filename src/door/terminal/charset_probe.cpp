/*
 * Sends the probe and sorts the bytes that come back into cursor reports and the caller's own
 * keys. probeCharset feeds each batch to one parser until two reports are in, the carrier is lost
 * or the time is up. The parser keeps its state between batches, so a report split over two reads
 * is still recognised. Bytes that turn out not to form a report go back into the typed text in the
 * order they came.
 */
#include "door/terminal/charset_probe.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace realm {

namespace {

constexpr char kEscape = 27;
// More parameter bytes than a report can have: the sequence is the caller's.
constexpr std::size_t kLongestSequence = 16;

// "row;column", also as "?row;column;page" (the DEC form); none otherwise.
std::optional<CursorPosition> reportOf(std::string_view parameters) {
  if (parameters.starts_with('?')) parameters.remove_prefix(1);
  int numbers[3] = {};
  int count = 0;
  while (count < 3) {
    const char* end = parameters.data() + parameters.size();
    auto [next, error] = std::from_chars(parameters.data(), end, numbers[count]);
    if (error != std::errc() || next == parameters.data()) return std::nullopt;
    ++count;
    parameters.remove_prefix(static_cast<std::size_t>(next - parameters.data()));
    if (parameters.empty()) break;
    if (parameters.front() != ';') return std::nullopt;
    parameters.remove_prefix(1);
  }
  // Text left after the third number, as in "1;2;3;4", or a single number is no report.
  if (!parameters.empty() || count < 2) return std::nullopt;
  return CursorPosition{numbers[0], numbers[1]};
}

}  // namespace

void CursorReportParser::keep(std::string_view bytes) {
  // The inner min keeps the unsigned subtraction from wrapping; bytes beyond the room are dropped.
  const std::size_t room = kLineReadBytes - std::min(typed_.size(), kLineReadBytes);
  typed_.append(bytes.substr(0, room));
}

void CursorReportParser::feed(std::string_view bytes) {
  for (char c : bytes) {
    switch (state_) {
      case State::ground: ground(c); break;
      case State::escape:
        if (c == '[') {
          sequence_ += c;
          state_ = State::csi;
        } else {
          // The broken sequence is kept first, then this byte starts afresh, so the second ESC of
          // ESC ESC can still open a report.
          keep(sequence_);
          ground(c);
        }
        break;
      case State::csi: {
        const auto byte = static_cast<unsigned char>(c);
        // A '?' counts only straight after ESC [, when two bytes are held.
        if ((c >= '0' && c <= '9') || c == ';' || (c == '?' && sequence_.size() == 2)) {
          sequence_ += c;
          if (sequence_.size() > kLongestSequence) {
            keep(sequence_);
            state_ = State::ground;
          }
        } else if (byte >= 0x40 && byte <= 0x7E) {
          endSequence(c);
        } else {
          keep(sequence_);
          ground(c);
        }
        break;
      }
    }
  }
}

void CursorReportParser::ground(char c) {
  if (c == kEscape) {
    sequence_.assign(1, c);
    state_ = State::escape;
    return;
  }
  state_ = State::ground;
  keep(std::string_view(&c, 1));
}

void CursorReportParser::endSequence(char final) {
  state_ = State::ground;
  std::optional<CursorPosition> report;
  if (final == 'R') report = reportOf(std::string_view(sequence_).substr(2));
  if (!report) {
    // Another sequence (a cursor key): the caller's.
    sequence_ += final;
    keep(sequence_);
    return;
  }
  // Dropping a third report keeps the size at two, which bothAnswered() tests for.
  if (reports_.size() < 2) reports_.push_back(*report);
}

void CursorReportParser::finish() {
  if (state_ == State::escape) keep(sequence_);
  state_ = State::ground;
  sequence_.clear();
}

bool CursorReportParser::speaksUtf8() const {
  // Reports 5;1 and 5;2 mean UTF-8, 5;1 and 5;3 do not; bothAnswered() must come first, as it
  // guards the indexing.
  return bothAnswered() && reports_[1].row == reports_[0].row && reports_[1].column == reports_[0].column + 1;
}

CharsetAnswer probeCharset(Line& line, Clock& clock, InputWait& wait) {
  line.send(kCharsetProbe);
  line.flush();
  CursorReportParser parser;
  // One deadline covers both answers, so keys arriving meanwhile cannot lengthen the wait.
  const long long deadline = clock.monotonicMs() + kCharsetProbeWaitMs;
  for (;;) {
    parser.feed(line.takeReceived());
    if (parser.bothAnswered() || line.carrierLost()) break;
    const long long left = deadline - clock.monotonicMs();
    if (left <= 0) break;
    wait.waitForInput(true, static_cast<int>(left));
  }
  // Must precede typed(), or a pending lone ESC would be lost.
  parser.finish();
  line.send(kCharsetProbeWipe);
  line.flush();
  return {parser.speaksUtf8(), parser.typed()};
}

}  // namespace realm
