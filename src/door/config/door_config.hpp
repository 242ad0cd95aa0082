#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The door kit's installation settings, kept in "Config.dor" beside the
// program: 19 lines, in the order of the fields below.

namespace realm {

inline constexpr const char* kConfigFileName = "Config.dor";

// Longest texts kept for the three name lines.
inline constexpr std::size_t kSysopNameLength = 30;
inline constexpr std::size_t kBbsNameLength = 70;

// BBS types 1..9 (line 4).
enum BbsType : int {
  kBbsKelp = 1,      // Kelpbbs 2.0: the KELPDOOR record
  kBbsRbbs15 = 2,    // Rbbs-pc 15.1: the "messages" file
  kBbsQuick = 3,     // QuickBBS: the command line
  kBbsPcBoard = 4,   // PcBoard 12.0: PCBOARD.SYS
  kBbsWwiv = 5,      // WWIV: nothing read
  kBbsOpus = 6,      // OPUS: nothing read
  kBbsRbbs16 = 7,    // Rbbs-pc 16.1+: DORINFOn.DEF
  kBbsDoor32 = 8,    // today's BBS programs: DOOR32.SYS
  kBbsDoorSys = 9,   // DOOR.SYS, the 52-line (or older 31-line) file
};

struct DoorConfig {
  std::string sysopFirstName = "ARLEN";                // line 1, at most 30 characters
  std::string sysopLastName = "HOBART";                // line 2, at most 30
  std::string bbsName = "The Not-Yet-Named bbs";       // line 3, at most 70
  int bbsType = kBbsKelp;                              // line 4, 1..9 (0: none read yet)
  int comPort = 1;                                     // line 5, 0..4, 0 = from the drop file
  bool statusLine = true;                              // line 6
  std::uint8_t foreground = 7;                         // line 7, default colours
  std::uint8_t background = 0;                         // line 8
  std::uint8_t statusForeground = 0;                   // line 9, status line colours
  std::uint8_t statusBackground = 7;                   // line 10
  bool ctsChecking = true;                             // line 11 (a serial device's RTS/CTS handshake)
  bool dsrChecking = true;                             // line 12 (stored only)
  bool xonXoff = true;                                 // line 13 (stored only)
  std::int16_t inputBufferSize = 1024;                 // line 14 (stored only)
  std::int16_t outputBufferSize = 1024;                // line 15 (stored only)
  std::uint8_t promptForeground = 0;                   // line 16 (stored only)
  std::uint8_t promptBackground = 7;                   // line 17 (stored only)
  std::uint8_t promptAnswerForeground = 15;            // line 18 (stored only)
  bool colourDisplay = true;                           // line 19: local screen shows colour

  bool operator==(const DoorConfig&) const = default;
};

}  // namespace realm
