#pragma once
#include <deque>
#include <memory>

#include "door/telnet_filter.hpp"
#include "platform/line.hpp"

// A caller's line on a TCP socket: the telnet protocol is spoken below the
// door's bytes. Negotiation goes out when the line opens, commands are
// taken out of what the caller sends (and answered), and a byte 255 sent to
// the caller is doubled. The caller's keys waiting here come from one read
// of the line at most, so never more than kLineReadBytes.

namespace realm {

class TelnetLine final : public Line {
 public:
  explicit TelnetLine(std::unique_ptr<Line> inner) : inner_(std::move(inner)) {}

  bool open() override;
  void setSpeed(int bitsPerSecond) override { inner_->setSpeed(bitsPerSecond); }
  void send(std::string_view bytes) override { inner_->send(TelnetFilter::escapeOutput(bytes)); }
  bool dataReady() override;
  std::optional<char> receive() override;
  std::string takeReceived() override;
  bool carrierLost() override { return data_.empty() && inner_->carrierLost(); }
  void flush() override { inner_->flush(); }
  void close() override { inner_->close(); }
  int waitDescriptor() const override { return inner_->waitDescriptor(); }
  void setStallCheck(StallCheck check) override { inner_->setStallCheck(std::move(check)); }

 private:
  void pull();

  std::unique_ptr<Line> inner_;
  TelnetFilter filter_;
  std::deque<char> data_;
  bool negotiated_ = false;
};

}  // namespace realm
