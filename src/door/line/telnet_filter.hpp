#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/line/carriage_return_folder.hpp"

// The telnet protocol on a caller's line that is an inherited TCP socket,
// kept apart from any file descriptor: bytes received from the caller go
// in, the caller's data bytes and the negotiation replies to send back come
// out. Nothing here applies to standard input/output or a serial device,
// except the carriage-return folding, which every remote line uses.

namespace realm {

namespace telnet {
constexpr std::uint8_t kSe = 240;    // end of subnegotiation
constexpr std::uint8_t kNop = 241;   // no operation
constexpr std::uint8_t kSb = 250;    // start of subnegotiation
constexpr std::uint8_t kWill = 251;  // sender will use an option
constexpr std::uint8_t kWont = 252;  // sender will not use an option
constexpr std::uint8_t kDo = 253;    // sender asks the peer to use an option
constexpr std::uint8_t kDont = 254;  // sender asks the peer not to use an option
constexpr std::uint8_t kIac = 255;   // interpret as command

constexpr std::uint8_t kOptionBinary = 0;
constexpr std::uint8_t kOptionEcho = 1;
constexpr std::uint8_t kOptionSuppressGoAhead = 3;
}  // namespace telnet

// What one read from the caller yields.
struct TelnetInput {
  std::string data;   // the caller's bytes: keys, with IAC IAC as one 255
  std::string reply;  // negotiation answers to send to the caller at once
};

// The receiving state machine of the telnet protocol for the door's side of
// the connection. The door echoes what the caller types and sends without
// go-aheads, so it offers ECHO and SUPPRESS-GO-AHEAD, asks the client to
// suppress go-aheads too, accepts BINARY either way when the client asks,
// and refuses every other option. Every command is stripped from the data,
// subnegotiations (IAC SB ... IAC SE) included, however the bytes are split
// over reads.
class TelnetFilter {
 public:
  // The opening negotiation to send when the connection starts: IAC WILL
  // ECHO, IAC WILL SUPPRESS-GO-AHEAD, IAC DO SUPPRESS-GO-AHEAD. The filter
  // then takes the client's agreement as an answer, not as a new request.
  std::string openingNegotiation();

  // Feeds bytes received from the caller.
  TelnetInput receive(std::string_view bytes);

  // Whether an option is in effect on the door's side (its WILL accepted) or
  // on the client's side (its WILL agreed to).
  bool doorUses(std::uint8_t option) const { return door_[option].enabled; }
  bool clientUses(std::uint8_t option) const { return client_[option].enabled; }

  // Bytes to send to the caller: every 255 doubled, so a data byte 255 is
  // not taken for a command.
  static std::string escapeOutput(std::string_view bytes);

 private:
  enum class State : std::uint8_t {
    data,               // ordinary bytes
    command,            // after IAC
    option,             // after IAC WILL/WONT/DO/DONT, waiting for the option
    subnegotiation,     // inside IAC SB ..., skipping
    subnegotiationIac,  // an IAC inside a subnegotiation
  };
  // One side of one option: in effect, whether we asked for a change, and
  // whether the client's request for it was refused and stands.
  struct OptionState {
    bool enabled = false;
    bool asked = false;
    bool refused = false;
  };

  void command(std::uint8_t byte, TelnetInput& out);
  void negotiate(std::uint8_t verb, std::uint8_t option, std::string& reply);
  static void appendCommand(std::string& out, std::uint8_t verb, std::uint8_t option);

  State state_ = State::data;
  std::uint8_t verb_ = 0;
  std::array<OptionState, 256> door_{};
  std::array<OptionState, 256> client_{};
  CarriageReturnFolder folder_;
};

}  // namespace realm
