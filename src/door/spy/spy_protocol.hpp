#pragma once
#include <cstddef>

// What goes over the spy port's socket. On each connection the door's
// first byte says what follows: kSpyAttached and then the screen, as
// ScreenMirror draws it, for as long as the spy stays; or kSpyRefused and
// one line of text ending "\r\n", after which the door closes the
// connection. The spy sends the bytes its terminal's keys make.

namespace realm {

// In the game directory, the door's account's own (mode 0600).
inline constexpr char kSpySocketName[] = "REALMHLD.SPY";

inline constexpr char kSpyAttached = 'A';
inline constexpr char kSpyRefused = 'R';

// The lines of a refusal.
inline constexpr char kSpyInUse[] = "The sysop's console is in use by another spy.";
inline constexpr char kSpyOtherAccount[] = "Only the account the door runs as may watch.";
// A refusal's line is no longer than this; the spy reads no further.
inline constexpr std::size_t kSpyRefusalLimit = 200;

}  // namespace realm
