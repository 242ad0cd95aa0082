#pragma once
// Telnet commands written as the small numbers they are, so a test's bytes
// read as they are sent: bytes({IAC, DO, ECHO_}).

#include <initializer_list>
#include <string>

namespace realm::testing {

inline std::string bytes(std::initializer_list<int> codes) {
  std::string out;
  for (int code : codes) out += static_cast<char>(code);
  return out;
}

inline constexpr int IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240, NOP = 241,
                     AYT = 246, GA = 249;
inline constexpr int BINARY = 0, ECHO_ = 1, SGA = 3, TTYPE = 24, NAWS = 31;

}  // namespace realm::testing
