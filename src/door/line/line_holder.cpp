/*
 * Tracks whether the line is held, so that flushing and closing happen only while it is open.
 */
#include "door/line/line_holder.hpp"

namespace realm {

void LineHolder::setLineMode() {
  if (!line_) return;
  line_->setSpeed(lineSpeed_);
  if (hardwareFlowControl_) line_->setHardwareFlowControl(*hardwareFlowControl_);
}

void LineHolder::openLine(int speed) {
  // Remembered even when opening fails, because takeLineBack sets the same speed again.
  lineSpeed_ = speed;
  if (line_ && line_->open()) {
    lineOpen_ = true;
    localLine_(kLineOpenedText);
  } else {
    localLine_(kLineRefusedText);
  }
  setLineMode();
}

void LineHolder::lendLineToShell() {
  if (!lineOpen_) return;
  // While the line is lent, closeLine finds it not open and does nothing.
  lineOpen_ = false;
  line_->flush();
  line_->close();
}

void LineHolder::takeLineBack() {
  if (line_ && line_->open()) {
    lineOpen_ = true;
  } else {
    localLine_(kLineRefusedText);
  }
  setLineMode();
}

void LineHolder::closeLine() {
  if (!lineOpen_) return;
  line_->flush();
  localLine_(kLineClosingText);
  line_->close();
  lineOpen_ = false;
}

}  // namespace realm
