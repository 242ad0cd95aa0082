#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "door/common/door_caller.hpp"
#include "door/common/local_console.hpp"

// The BBS's drop files: the caller's particulars the BBS leaves behind when
// it starts the door. Each reader is a pure function of the bytes (or lines,
// or parameters) it is given; readDropFile does the file work around them.

namespace realm {

inline constexpr std::size_t kKelpRecordSize = 69;
inline constexpr std::size_t kRbbsRecordSize = 128;
inline constexpr std::size_t kPcBoardRecordSize = 128;

// KELPDOOR: the one 69-byte record.
void readKelpRecord(std::span<const std::uint8_t, kKelpRecordSize> record, DoorCaller& caller);

// The 31 name bytes of an RBBS-PC "messages" file (offsets 128..158) from
// the first 256 bytes; bytes missing from a shorter file count as blanks.
std::string rbbsNameField(std::span<const std::uint8_t> firstRecords);
// The caller from that name field: the first word is the first name, every
// other character but blanks the last name; 60 minutes, plain text.
void readRbbsName(std::string_view nameField, DoorCaller& caller);

// QuickBBS: the caller from the command-line parameters 1..6 (index 0 is
// parameter 1).
void readQuickParameters(const std::vector<std::string>& parameters, DoorCaller& caller);

// A single-precision number in Microsoft Binary Format (m0, m1, m2, e).
double mbfValue(std::span<const std::uint8_t, 4> bytes);
// Minutes allowed from PCBOARD.SYS's three time values (seconds):
// (T76 - (T80 - T72)) / 60 to the nearest, at most 255.
int pcBoardMinutes(double t72, double t76, double t80);
// PCBOARD.SYS: the first 128-byte record.
void readPcBoardRecord(std::span<const std::uint8_t, kPcBoardRecordSize> record, DoorCaller& caller);

// DORINFOn.DEF: the caller from the file's lines (missing lines empty).
void readDorinfoLines(const std::vector<std::string>& lines, DoorCaller& caller);
// The speed line's value and whether it says the caller is local.
struct DorinfoSpeed {
  int baudRate = 0;
  bool local = false;
};
DorinfoSpeed dorinfoSpeed(std::string_view line);
// The DORINFO file name for the first parameter ("" for none).
std::string dorinfoFileName(std::string_view parameter);

// Where a drop file is read from, and the names its messages give it.
struct DropFileSource {
  std::filesystem::path path;        // empty: a file never to be opened
  std::string shown;                 // the name in the local messages
  std::string recordName;            // the name in a run-time report
  std::optional<std::string> node;   // a DORINFO node taken from the file's own name
};

// The drop file of the BBS `type` as the game directory holds it.
DropFileSource dropFileInDirectory(int type, const std::vector<std::string>& parameters,
                                   const std::filesystem::path& directory);

// Reads the drop file of the BBS `type` from `source`: the reader's local
// messages, its ends, and the caller it gives.
void readDropFileFrom(int type, const DropFileSource& source, const std::vector<std::string>& parameters,
                      DoorCaller& caller, LocalConsole& local);

// Reads the drop file of the BBS `type` from `directory` into `caller`,
// writing the reader's messages on the local console. A missing KELPDOOR,
// PCBOARD.SYS or DORINFO file ends the program (ProgramExit 0) after its
// message; a missing "messages" file or a short record throws RuntimeError.
// Types 5, 6 and any type without a reader read nothing.
void readDropFile(int type, const std::vector<std::string>& parameters, DoorCaller& caller, LocalConsole& local,
                  const std::filesystem::path& directory = ".");

}  // namespace realm
