#pragma once
#include <memory>

#include "platform/line.hpp"

// The --utf8 layer of the caller's line, for terminals that speak UTF-8
// rather than the PC's code page 437: every byte above 127 sent to the
// caller is translated from code page 437 to UTF-8.

namespace realm {

class Utf8Line final : public Line {
 public:
  explicit Utf8Line(std::unique_ptr<Line> inner) : inner_(std::move(inner)) {}
  bool open() override { return inner_->open(); }
  void setSpeed(int bitsPerSecond) override { inner_->setSpeed(bitsPerSecond); }
  void send(std::string_view bytes) override;
  bool dataReady() override { return inner_->dataReady(); }
  std::optional<char> receive() override { return inner_->receive(); }
  bool carrierLost() override { return inner_->carrierLost(); }
  void flush() override { inner_->flush(); }
  void close() override { inner_->close(); }
  int waitDescriptor() const override { return inner_->waitDescriptor(); }
  void setStallCheck(StallCheck check) override { inner_->setStallCheck(std::move(check)); }

 private:
  std::unique_ptr<Line> inner_;
};

}  // namespace realm
