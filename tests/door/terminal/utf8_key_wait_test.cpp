// The key wait of the remote terminal over the UTF-8 layer: the caller's
// characters are keys of code page 437, and a character's first byte alone
// is no key waiting, so a look ahead for the rest of an escape sequence
// does not take it for one.

#include <gtest/gtest.h>

#include "door/door_rig.hpp"
#include "door/line/utf8_line.hpp"
#include "door/terminal/remote_terminal.hpp"

namespace realm {
namespace {

using testing::DoorRig;

// Forwards to the rig's fake line, so the UTF-8 layer can own a line.
class LineRef final : public Line {
 public:
  explicit LineRef(Line& to) : to_(to) {}
  bool open() override { return to_.open(); }
  void setSpeed(int bitsPerSecond) override { to_.setSpeed(bitsPerSecond); }
  void send(std::string_view bytes) override { to_.send(bytes); }
  bool dataReady() override { return to_.dataReady(); }
  std::optional<char> receive() override { return to_.receive(); }
  bool carrierLost() override { return to_.carrierLost(); }
  void flush() override { to_.flush(); }
  void close() override { to_.close(); }
  int waitDescriptor() const override { return to_.waitDescriptor(); }

 private:
  Line& to_;
};

// The rig's fakes with a terminal whose caller speaks UTF-8.
struct Utf8Rig {
  DoorRig rig;
  Utf8Line line{std::make_unique<LineRef>(rig.line)};
  LineHolder lineHolder{&line, [](std::string_view) {}};
  RemoteTerminal terminal{rig.caller, rig.config,
                          DoorDevices{lineHolder, rig.keyboard, rig.screen, rig.ansi, rig.clock, rig.wait, rig.shell, {},
                                      {}, {}, rig.dir.path(), true}};
};

TEST(Utf8KeyWait, TheCallersCharactersAreKeysOfCodePage437) {
  Utf8Rig u;
  u.rig.line.incoming = "\xc3\xa9\xe2\x95\x90";
  EXPECT_TRUE(u.terminal.keyWaiting());
  EXPECT_EQ(u.terminal.getKey(), '\x82');
  EXPECT_EQ(u.terminal.getKey(), '\xcd');
  EXPECT_FALSE(u.terminal.keyWaiting());
  // The terminal's own bytes go out as UTF-8.
  u.terminal.sendText("\x82");
  u.terminal.flushOutput();
  EXPECT_EQ(u.rig.line.sent, "\xc3\xa9");
}

TEST(Utf8KeyWait, AFirstByteAloneIsNoKeyWaiting) {
  Utf8Rig u;
  u.rig.line.incoming = "\xc3";
  EXPECT_FALSE(u.terminal.keyWaiting());
  // An Escape with a lone first byte behind it is the Escape key, at once;
  // the byte holds nothing back: the next key typed is the next key.
  u.rig.line.incoming = "\x1b\xc3";
  EXPECT_EQ(u.terminal.getKey(), '\x1b');
  EXPECT_FALSE(u.terminal.keysHeldBack());
  u.rig.callerTypesLater("x");
  EXPECT_EQ(u.terminal.getKey(), 'x');
}

}  // namespace
}  // namespace realm
