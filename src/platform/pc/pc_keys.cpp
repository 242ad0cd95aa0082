/*
 * Decodes terminal input byte by byte into PC key codes kept in a queue. Each byte goes to the
 * branch for the current state: ground() takes plain characters and opens escape or UTF-8
 * sequences, and finishCsi() maps a sequence's last byte to a scan code. The state outlives a
 * feed() call, so a key split over two reads still decodes. A trailing ESC stays held until
 * another byte or endOfBurst() settles it.
 */
#include "platform/pc/pc_keys.hpp"

#include <cctype>
#include <optional>

#include "platform/pc/cp437.hpp"

namespace realm {

int PcKeyDecoder::altScanCode(char letter) {
  static constexpr int kScan[26] = {
      30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
  };
  // Both cases give one code: 'd' becomes 'D', index 3, scan code 32.
  const int upper = std::toupper(static_cast<unsigned char>(letter));
  if (upper < 'A' || upper > 'Z') return 0;
  return kScan[upper - 'A'];
}

int PcKeyDecoder::nextCode() {
  int code = codes_.front();
  codes_.pop_front();
  return code;
}

void PcKeyDecoder::feed(std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::ground:
        ground(byte);
        break;
      case State::escape:
        // '[' and 'O' are tested before the letters because they open sequences; a real Alt-O is
        // recognised only in endOfBurst().
        if (byte == '[') {
          state_ = State::csi;
          parameters_.clear();
        } else if (byte == 'O') {
          state_ = State::ss3;
        } else if (byte == 27) {
          codes_.push_back(27);  // the first ESC was a key of its own
        } else if (int scan = altScanCode(static_cast<char>(byte)); scan != 0) {
          extended(scan);
          state_ = State::ground;
        } else {
          codes_.push_back(27);
          // Set before ground() runs, since that call may itself open a UTF-8 character and its
          // state must stand.
          state_ = State::ground;
          ground(byte);
        }
        break;
      case State::csi:
        if ((byte >= '0' && byte <= '9') || byte == ';') {
          // Parameter bytes past 16 are dropped but still consumed, so an endless sequence cannot
          // grow the string.
          if (parameters_.size() < 16) parameters_ += static_cast<char>(byte);
        } else {
          state_ = State::ground;
          finishCsi(byte);
        }
        break;
      case State::ss3:
        state_ = State::ground;
        if (byte >= 'P' && byte <= 'S') extended(59 + (byte - 'P'));
        else if (byte == 'A' || byte == 'B' || byte == 'C' || byte == 'D' || byte == 'H' || byte == 'F')
          finishCsi(byte);
        break;
      case State::utf8:
        // A broken character is abandoned and this byte decoded afresh, so the key after it is not
        // lost.
        if ((byte & 0xC0) != 0x80) {
          state_ = State::ground;
          ground(byte);
          break;
        }
        utf8Value_ = (utf8Value_ << 6) | (byte & 0x3F);
        if (--utf8Left_ == 0) {
          state_ = State::ground;
          if (std::optional<unsigned char> pc = cp437HighByte(static_cast<char32_t>(utf8Value_))) codes_.push_back(*pc);
        }
        break;
    }
  }
}

void PcKeyDecoder::ground(unsigned char byte) {
  if (!folder_.keep(static_cast<char>(byte))) return;  // the LF or NUL of CR LF, CR NUL
  if (byte == 27) {
    state_ = State::escape;
  } else if (byte == 127) {
    // Mended: today's terminals send DEL for backspace; the PC's key is 8.
    codes_.push_back(8);
  } else if (byte == 10 || byte == 0) {
    codes_.push_back(byte == 10 ? 13 : 0);  // a lone LF is Enter
  } else if (byte >= 0xC0 && byte < 0xF8) {
    state_ = State::utf8;
    // Counts the continuation bytes to come. For 0xC3 0xA9 that is 1: the lead leaves 3, and 3 *
    // 64 + 41 gives 233, U+00E9.
    utf8Left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    utf8Value_ = byte & (byte >= 0xF0 ? 0x07 : byte >= 0xE0 ? 0x0F : 0x1F);
  } else if (byte >= 0x80) {
    // A stray continuation byte: nothing.
  } else {
    codes_.push_back(byte);
  }
}

void PcKeyDecoder::finishCsi(unsigned char final) {
  switch (final) {
    case 'A': extended(72); return;
    case 'B': extended(80); return;
    case 'C': extended(77); return;
    case 'D': extended(75); return;
    case 'H': extended(71); return;
    case 'F': extended(79); return;
    case 'Z': extended(15); return;  // shift-tab
    case '~': break;
    default: return;
  }
  // Modifiers after the first ';' are ignored: "3;5" is looked up as "3" and gives 83.
  const std::string number = parameters_.substr(0, parameters_.find(';'));
  static constexpr struct {
    const char* parameter;
    int scan;
  } kTilde[] = {
      {"1", 71},  {"2", 82},  {"3", 83},  {"4", 79},  {"5", 73},  {"6", 81},  {"7", 71},
      {"8", 79},  {"11", 59}, {"12", 60}, {"13", 61}, {"14", 62}, {"15", 63}, {"17", 64},
      {"18", 65}, {"19", 66}, {"20", 67}, {"21", 68},
  };
  for (const auto& key : kTilde)
    if (number == key.parameter) {
      extended(key.scan);
      return;
    }
}

void PcKeyDecoder::endOfBurst() {
  if (state_ == State::escape) codes_.push_back(27);
  if (state_ == State::ss3) extended(altScanCode('O'));  // ESC O alone is Alt-O
  state_ = State::ground;
}

}  // namespace realm
