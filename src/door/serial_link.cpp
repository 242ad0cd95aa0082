/*
 * Takes line_ through open, suspend, resume and close, with fossilActive_ guarding the last flush
 * and close from running twice.
 */
#include "door/serial_link.hpp"

namespace realm {

void SerialLink::openLine(int speed) {
  lineSpeed_ = speed;
  if (line_ && line_->open()) {
    fossilActive_ = true;
    localLine_(kFossilInitialized);
  } else {
    localLine_(kFossilStolen);
  }
  // Applied even after a failed open, as long as a line exists.
  if (line_) line_->setSpeed(lineSpeed_);
}

void SerialLink::suspendFossil() {
  if (!fossilActive_) return;
  fossilActive_ = false;
  line_->flush();
  line_->close();
}

void SerialLink::resumeFossil() {
  if (line_ && line_->open()) {
    fossilActive_ = true;
  } else {
    localLine_(kFossilStolen);
  }
  // Reapplies the speed that openLine stored.
  if (line_) line_->setSpeed(lineSpeed_);
}

void SerialLink::closeFossil() {
  if (!fossilActive_) return;
  line_->flush();
  localLine_(kFossilClosing);
  line_->close();
  fossilActive_ = false;
}

}  // namespace realm
