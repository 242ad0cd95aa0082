#pragma once
#include <string>

namespace realm {

// Where the caller is: standard input and output (the default), an
// inherited descriptor ("--line=fd:N") or a serial device ("--line=/dev/...").
struct LineChoice {
  enum class Kind { kStandardIo, kDescriptor, kDevice };
  Kind kind = Kind::kStandardIo;
  int descriptor = -1;  // kDescriptor
  std::string device;   // kDevice
  bool operator==(const LineChoice&) const = default;
};

}  // namespace realm
