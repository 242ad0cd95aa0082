#pragma once
#include <string>

// The lines the door kit itself shows the caller and the sysop.

namespace realm {

inline constexpr const char* kMorePrompt = "<More>";
inline constexpr const char* kFilePausePrompt = "Continue,Stop,Non-stop ? ";
inline constexpr const char* kTimeLimitExceeded = "(*** Time limit exceeded ***)";
inline constexpr const char* kCarrierDropped = "Carrier Dropped, returning to bbs.";
inline constexpr const char* kSysopStandBy = "Sysop using system, please stand-by....";
inline constexpr const char* kChatEnabled = "Chat mode enabled. ESC exits.";
inline constexpr const char* kIdleLimitExceeded = "(*** Inactivity limit exceeded ***)";

// The inactivity warning, with the time it leaves: "a minute" or the seconds.
inline std::string idleWarning(long long msLeft) {
  const long long seconds = (msLeft + 999) / 1000;
  const std::string left =
      seconds == 60 ? "a minute" : std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
  return "(*** No key for a while: press a key within " + left + " to stay ***)";
}

}  // namespace realm
