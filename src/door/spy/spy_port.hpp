#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "door/spy/spy_protocol.hpp"
#include "door/spy/spy_socket.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/pc/local_screen.hpp"
#include "platform/pc/pc_keys.hpp"
#include "platform/pc/screen_mirror.hpp"

// The spy port: the sysop's screen and keyboard for a door that has no
// terminal of its own, a Unix-domain socket in the game directory where
// `realmholds --spy`, run by the door's own account, attaches to watch the
// local screen and type on the local keyboard (spy_protocol.hpp says what
// goes over it). One spy at a time; the door never waits for it.
//
// Added: the sysop's console is the PC's own screen and keyboard, which a
// door run on the caller's socket or the BBS's pseudo-terminal does not
// have, so the sysop could neither watch nor chat, nor change the caller's
// time. The console is offered on the socket instead.

namespace realm {

// The notice for the shell hot key typed over a spy connection.
inline constexpr char kSpyNoShell[] = "The shell is not available over a spy connection.";
// Output the spy's connection has not taken yet (beyond what the system
// holds for it); a spy that would leave more is dropped.
inline constexpr std::size_t kSpyPendingLimit = 256 * 1024;

class SpyPort final : public Keyboard {
 public:
  explicit SpyPort(const LocalScreen& screen) : screen_(screen) {}
  ~SpyPort() override { close(); }
  SpyPort(const SpyPort&) = delete;
  SpyPort& operator=(const SpyPort&) = delete;

  // Offers the port on kSpySocketName in the current directory, which
  // only the door's account may connect to. A socket left there by a door
  // that died is replaced (the caller holds the game's lock, so no live
  // door owns it); anything else of that name is left alone. False, with a
  // one-line reason in `why`, when it cannot be offered.
  bool open(std::string& why);
  // Drops the spy and withdraws the offer: the socket goes, unless what has
  // the name now is not the one open() made. Does nothing when not offered.
  void close();
  bool offered() const { return listener_.fd >= 0; }
  bool attached() const { return spy_ >= 0; }

  // Brings the spy's view up to date with the screen (changed cells only).
  // Does nothing, not even the comparison, while no spy is attached.
  void show();
  // A line on the bottom row of the spy's view only, over what the screen
  // has there, until the spy's next key is read.
  void notice(std::string_view text);

  // Takes new spies (only here: with no spy the door does nothing for one
  // until its wait wakes), the spy's keys and room to send, without
  // blocking.
  void afterWait() override { service(); }
  // While a spy is attached, also takes its keys and room to send; waits at
  // most a moment for the rest of an escape sequence.
  bool keyPressed() override;
  int readKey() override;
  // One descriptor that is readable when there is a spy to take, a key to
  // read or room to send what is pending; -1 when not offered.
  int waitDescriptor() const override { return events_; }
  // A spy may come at any time.
  bool closed() const override { return false; }

 private:
  void service();
  void acceptWaiting();
  void attach(int connection);
  void readSpy();
  bool waitForSpy(int timeoutMs) const;
  void sendPending();
  void watchOutput(bool wanted);
  // Ends the spy's connection: drop() with its unread keys, retire() after
  // taking every key it sent before it left.
  void drop();
  void retire();
  void disconnect();
  bool spyHasLeft() const;
  void watchListener(bool wanted);

  const LocalScreen& screen_;
  SpySocket listener_;
  int events_ = -1;  // epoll: the listener, and the spy when attached

  int spy_ = -1;
  bool watchingOutput_ = false;
  bool watchingListener_ = false;
  std::string pending_;
  std::string notice_;
  PcKeyDecoder decoder_;
  ScreenMirror mirror_;
};

}  // namespace realm
