#include "door/terminal/input_wait.hpp"

#include <poll.h>

namespace realm {

void PollInputWait::waitForInput(bool lineToo, int timeoutMs) {
  // A line that has lost its descriptor is a caller who has gone: waiting
  // for it would never end.
  if (lineToo && line_ && line_->waitDescriptor() < 0) return;
  pollfd descriptors[3];
  nfds_t count = 0;
  if (lineToo && line_) descriptors[count++] = {line_->waitDescriptor(), POLLIN, 0};
  if (keyboard_.waitDescriptor() >= 0) descriptors[count++] = {keyboard_.waitDescriptor(), POLLIN, 0};
  if (hangupDescriptor() >= 0) descriptors[count++] = {hangupDescriptor(), POLLIN, 0};
  // Nothing to wait on and no limit would never return; look again each second.
  if (count == 0 && timeoutMs < 0) timeoutMs = 1000;
  poll(descriptors, count, timeoutMs);
  keyboard_.afterWait();
}

}  // namespace realm
