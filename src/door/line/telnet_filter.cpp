#include "door/line/telnet_filter.hpp"

namespace realm {

using namespace telnet;

namespace {

// Options the door carries out itself when the client asks (DO).
bool doorOffers(std::uint8_t option) {
  return option == kOptionEcho || option == kOptionSuppressGoAhead || option == kOptionBinary;
}

// Options the door lets the client carry out (WILL).
bool doorAccepts(std::uint8_t option) {
  return option == kOptionSuppressGoAhead || option == kOptionBinary;
}

}  // namespace

void TelnetFilter::appendCommand(std::string& out, std::uint8_t verb, std::uint8_t option) {
  out += static_cast<char>(kIac);
  out += static_cast<char>(verb);
  out += static_cast<char>(option);
}

std::string TelnetFilter::openingNegotiation() {
  std::string out;
  for (std::uint8_t option : {kOptionEcho, kOptionSuppressGoAhead}) {
    if (!door_[option].enabled) {
      door_[option].asked = true;
      appendCommand(out, kWill, option);
    }
  }
  if (!client_[kOptionSuppressGoAhead].enabled) {
    client_[kOptionSuppressGoAhead].asked = true;
    appendCommand(out, kDo, kOptionSuppressGoAhead);
  }
  return out;
}

// Answers follow the usual rule that keeps two peers from looping: a
// message that changes nothing, or that answers our own request, gets no
// reply; a request is agreed to or refused exactly once.
// A refusal stands, unanswered, until the client withdraws the request
// (WONT, DONT); only a new request after that is refused again, so a client
// repeating IAC DO 99 gets one reply, not one per request.
void TelnetFilter::negotiate(std::uint8_t verb, std::uint8_t option, std::string& reply) {
  switch (verb) {
    case kWill: {  // the client offers to use the option
      OptionState& s = client_[option];
      if (s.enabled) break;
      if (doorAccepts(option)) {
        s.enabled = true;
        if (!s.asked) appendCommand(reply, kDo, option);
      } else if (!s.asked && !s.refused) {
        appendCommand(reply, kDont, option);
        s.refused = true;
      }
      s.asked = false;
      break;
    }
    case kWont: {  // the client will not (or no longer) use it
      OptionState& s = client_[option];
      if (s.enabled) {
        s.enabled = false;
        if (!s.asked) appendCommand(reply, kDont, option);
      }
      s.asked = false;
      s.refused = false;
      break;
    }
    case kDo: {  // the client asks the door to use the option
      OptionState& s = door_[option];
      if (s.enabled) break;
      if (doorOffers(option)) {
        s.enabled = true;
        if (!s.asked) appendCommand(reply, kWill, option);
      } else if (!s.asked && !s.refused) {
        appendCommand(reply, kWont, option);
        s.refused = true;
      }
      s.asked = false;
      break;
    }
    case kDont: {  // the client asks the door not to use it
      OptionState& s = door_[option];
      if (s.enabled) {
        s.enabled = false;
        if (!s.asked) appendCommand(reply, kWont, option);
      }
      s.asked = false;
      s.refused = false;
      break;
    }
    default:
      break;
  }
}

void TelnetFilter::command(std::uint8_t byte, TelnetInput& out) {
  switch (byte) {
    case kIac:  // IAC IAC is one data byte 255
      if (folder_.keep(static_cast<char>(kIac))) out.data += static_cast<char>(kIac);
      state_ = State::data;
      break;
    case kWill:
    case kWont:
    case kDo:
    case kDont:
      verb_ = byte;
      state_ = State::option;
      break;
    case kSb:
      state_ = State::subnegotiation;
      break;
    default:  // NOP, data mark, break, interrupt, are-you-there, go-ahead...: dropped
      state_ = State::data;
      break;
  }
}

TelnetInput TelnetFilter::receive(std::string_view bytes) {
  TelnetInput out;
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    switch (state_) {
      case State::data:
        if (byte == kIac) {
          state_ = State::command;
        } else if (folder_.keep(c)) {
          out.data += c;
        }
        break;
      case State::command:
        command(byte, out);
        break;
      case State::option:
        negotiate(verb_, byte, out.reply);
        state_ = State::data;
        break;
      case State::subnegotiation:
        if (byte == kIac) state_ = State::subnegotiationIac;
        break;
      case State::subnegotiationIac:
        if (byte == kSe) {
          state_ = State::data;
        } else if (byte == kIac) {
          state_ = State::subnegotiation;  // an escaped 255 inside the subnegotiation
        } else {
          // A client that forgot IAC SE: the subnegotiation ends here and the
          // byte is taken as the command it starts, so the line never stays
          // deaf.
          command(byte, out);
        }
        break;
    }
  }
  return out;
}

std::string TelnetFilter::escapeOutput(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    out += c;
    if (static_cast<std::uint8_t>(c) == kIac) out += c;
  }
  return out;
}

}  // namespace realm
