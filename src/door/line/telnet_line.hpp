#pragma once
#include <memory>
#include <string>

#include "door/line/layered_line.hpp"
#include "door/line/telnet_filter.hpp"

// A caller's line on a TCP socket: the telnet protocol is spoken below the
// door's bytes. Negotiation goes out when the line opens, commands are
// taken out of what the caller sends (and answered), and a byte 255 sent to
// the caller is doubled.

namespace realm {

class TelnetLine final : public LayeredLine {
 public:
  explicit TelnetLine(std::unique_ptr<Line> inner) : LayeredLine(std::move(inner)) {}

  bool open() override;
  void send(std::string_view bytes) override { inner().send(TelnetFilter::escapeOutput(bytes)); }

 private:
  std::string keysOf(const std::string& received) override;

  TelnetFilter filter_;
  bool negotiated_ = false;
};

}  // namespace realm
