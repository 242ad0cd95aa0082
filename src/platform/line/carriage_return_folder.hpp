#pragma once
#include <string>
#include <string_view>

// Enter as one key: drops a line feed (10) or NUL (0) that directly follows
// a carriage return (13), also when the two arrive in different reads, so
// that Enter typed as CR LF or CR NUL is one key. Both keyboards' decoders
// and the telnet filter fold with it.

namespace realm {

class CarriageReturnFolder {
 public:
  // True when the byte is passed on, false when it is the dropped follower.
  bool keep(char c);
  // The bytes with every dropped follower taken out.
  std::string fold(std::string_view bytes);

 private:
  bool afterCarriageReturn_ = false;
};

}  // namespace realm
