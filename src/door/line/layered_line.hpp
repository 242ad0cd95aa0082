#pragma once
#include <deque>
#include <memory>
#include <string>

#include "platform/line/line.hpp"

// A layer over the caller's line that turns what the line receives into
// keys (the telnet layer takes out its commands, the UTF-8 layer decodes
// characters). The keys waiting here come from one read of the line at
// most, taken only when none waits, so the rest stays in the kernel and
// the key wait's poll() sees it there. Everything else goes to the line
// below unchanged unless a layer says otherwise.

namespace realm {

class LayeredLine : public Line {
 public:
  explicit LayeredLine(std::unique_ptr<Line> inner) : inner_(std::move(inner)) {}

  bool open() override { return inner_->open(); }
  void setSpeed(int bitsPerSecond) override { inner_->setSpeed(bitsPerSecond); }
  void setHardwareFlowControl(bool on) override { inner_->setHardwareFlowControl(on); }
  void send(std::string_view bytes) override { inner_->send(bytes); }
  bool dataReady() override;
  std::optional<char> receive() override;
  std::string takeReceived() override;
  bool carrierLost() override { return keys_.empty() && inner_->carrierLost(); }
  void flush() override { inner_->flush(); }
  void close() override { inner_->close(); }
  int waitDescriptor() const override { return inner_->waitDescriptor(); }
  bool outputPending() override { return inner_->outputPending(); }
  void setStallCheck(StallCheck check) override { inner_->setStallCheck(std::move(check)); }

 protected:
  // The keys of one read of the line below (inner()->takeReceived()).
  virtual std::string keysOf(const std::string& received) = 0;
  Line& inner() { return *inner_; }
  // Keys that come before anything the line holds.
  void putFirst(const std::string& keys) { keys_.insert(keys_.begin(), keys.begin(), keys.end()); }

 private:
  void pull();

  std::unique_ptr<Line> inner_;
  std::deque<char> keys_;
};

}  // namespace realm
