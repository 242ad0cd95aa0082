#pragma once

// The lines the door kit itself shows the caller and the sysop.

namespace realm {

inline constexpr const char* kMorePrompt = "<More>";
inline constexpr const char* kFilePausePrompt = "Continue,Stop,Non-stop ? ";
inline constexpr const char* kTimeLimitExceeded = "(*** Time limit exceeded ***)";
inline constexpr const char* kCarrierDropped = "Carrier Dropped, returning to bbs.";
inline constexpr const char* kSysopStandBy = "Sysop using system, please stand-by....";
inline constexpr const char* kChatEnabled = "Chat mode enabled. ESC exits.";
inline constexpr const char* kIdleWarning = "(*** No key for a while: press a key within a minute to stay ***)";
inline constexpr const char* kIdleLimitExceeded = "(*** Inactivity limit exceeded ***)";

}  // namespace realm
