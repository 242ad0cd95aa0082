/*
 * Opens, suspends, resumes and closes line_, reporting through localLine_; fossilActive_, set by a
 * successful open, makes suspend and close do nothing while it is false.
 */
#include "door/line/serial_link.hpp"

namespace realm {

void SerialLink::setLineMode() {
  if (!line_) return;
  line_->setSpeed(lineSpeed_);
  // When this setting is empty, the line's flow control is left untouched.
  if (hardwareFlowControl_) line_->setHardwareFlowControl(*hardwareFlowControl_);
}

void SerialLink::openLine(int speed) {
  lineSpeed_ = speed;
  if (line_ && line_->open()) {
    fossilActive_ = true;
    localLine_(kFossilInitialized);
  } else {
    localLine_(kFossilStolen);
  }
  setLineMode();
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
  setLineMode();
}

void SerialLink::closeFossil() {
  if (!fossilActive_) return;
  line_->flush();
  localLine_(kFossilClosing);
  line_->close();
  fossilActive_ = false;
}

}  // namespace realm
