#pragma once
#include <string>
#include <string_view>

#include "world/record_image.hpp"
#include "world/tables.hpp"

namespace realm {

// Sender of a notice of the game itself, and the recipient of a free record.
inline constexpr int kNoSender = 21;
inline constexpr int kFreeRecord = 0;

// One waiting message: 165 bytes in MESSAGES.RLM.
class MessageRecord : public RecordImage<165> {
 public:
  // string[160] at 0
  std::string text() const { return RecordImage::text(0, 160); }
  void setText(std::string_view v) { RecordImage::setText(0, 160, v); }
  // integer at 161
  int sender() const { return integer(161); }
  void setSender(int v) { setInteger(161, v); }
  // integer at 163
  int recipient() const { return integer(163); }
  void setRecipient(int v) { setInteger(163, v); }
};

// The nation a waiting message names as its sender, or kNoSender for a
// notice of the game. Mended: a sender outside 1..20 other than 21 (only a
// damaged file holds one) stopped the visit with run-time error 100 once
// the messages before it had been shown and freed, so its recipient never
// reached the menu again; such a message reads as a notice of the game.
inline int namedSender(const MessageRecord& message) {
  const int sender = message.sender();
  return sender >= 1 && sender <= kNations ? sender : kNoSender;
}

// A barred caller identity: 161 bytes in TRASHCAN.RLM.
class TrashcanRecord : public RecordImage<161> {
 public:
  std::string callerName() const { return text(0, 160); }
  void setCallerName(std::string_view v) { setText(0, 160, v); }
};

// One line of a news file: 161 bytes in THISYEAR.RLM and LASTYEAR.RLM.
class NewsLine : public RecordImage<161> {
 public:
  std::string line() const { return text(0, 160); }
  void setLine(std::string_view v) { setText(0, 160, v); }
};

}  // namespace realm
