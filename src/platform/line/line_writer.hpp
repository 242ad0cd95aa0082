#pragma once
#include <chrono>
#include <optional>
#include <string_view>

#include "platform/line/line.hpp"

// The sending half of a line on a descriptor. A write never blocks; while
// the caller takes nothing the writer waits in poll(), a slice at a time,
// and every such wait ends: at the hang-up signal, a broken connection, the
// stall check's word (without one, OutputWaits::unwatchedMs) or a deadline.

namespace realm {

class LineWriter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LineWriter(OutputWaits waits) : waits_(waits) {}

  void setStallCheck(Line::StallCheck check) { check_ = std::move(check); }
  // The descriptor written from now on.
  void use(int descriptor);

  // Writes all the bytes; false when the caller is given up, and then the
  // rest is dropped. `until` gives up at that time whatever the stall check
  // says.
  bool writeAll(std::string_view bytes, std::optional<Clock::time_point> until = std::nullopt);
  // Waits until a serial device has sent everything written to it, giving
  // up as writeAll does; false when it gave up, and then what the device
  // still holds is dropped.
  bool drainDevice(std::optional<Clock::time_point> until);
  // Drops what a serial device has not sent yet.
  void dropUnsent();
  // Bytes written are still on their way to the peer (Line::outputPending).
  bool outputPending() const;

 private:
  class Stall;

  // One write that never blocks: bytes taken, or -1 with errno.
  long writeSome(std::string_view bytes);
  // Waits at most one slice for `events` on the descriptor (0: only its
  // errors) or the hang-up signal, then looks at the stall. False when the
  // caller is gone or given up.
  bool waitSlice(short events, int sliceMs, const Stall& stall);

  OutputWaits waits_;
  Line::StallCheck check_;
  // How the system counts the bytes written and not yet taken.
  enum class Count { sendQueue, pipeContents, none };

  int descriptor_ = -1;
  bool socket_ = false;
  Count count_ = Count::none;
  bool lastWriteWaited_ = false;  // the last writeAll had to wait for room
};

}  // namespace realm
