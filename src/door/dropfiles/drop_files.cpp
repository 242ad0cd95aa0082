#include "door/dropfiles/drop_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <optional>

#include "door/common/door_text.hpp"
#include "door/common/small_file.hpp"
#include "door/config/door_config.hpp"
#include "door/config/door_config_io.hpp"
#include "door/dropfiles/door32_sys.hpp"
#include "door/dropfiles/door_sys.hpp"
#include "door/dropfiles/drop_file_path.hpp"
#include "door/dropfiles/drop_line_values.hpp"
#include "platform/files/runtime_error.hpp"
#include "text/number_format.hpp"

namespace realm {

namespace {

int littleEndian16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}

// A text of a length byte and up to `length` characters; a length byte
// beyond the field reads as the whole field.
std::string lengthPrefixed(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length) {
  std::size_t used = std::min<std::size_t>(bytes[offset], length);
  return std::string(reinterpret_cast<const char*>(bytes.data() + offset + 1), used);
}

// The name split shared by the RBBS-PC and PCBoard files: the characters
// before the first separator form the first name, every later character
// that is not a separator the last name; each name stops at 30.
// Intended: later words run together ("JOHN VAN DYKE" gives JOHN VANDYKE);
// the leader names stored from earlier visits depend on it.
void splitName(std::string_view field, bool nulSeparates, DoorCaller& caller) {
  auto separator = [&](char c) { return c == ' ' || (nulSeparates && c == '\0'); };
  caller.firstName.clear();
  caller.lastName.clear();
  bool inLastName = false;
  for (char c : field) {
    if (separator(c)) {
      inLastName = true;
      continue;
    }
    std::string& name = inLastName ? caller.lastName : caller.firstName;
    if (name.size() < kCallerNameLength) name += c;
  }
}

// Leading blank removed once, trailing blanks all, then the value.
long trimmedValue(std::string_view line, long lo, long hi) {
  if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return textValue(line, lo, hi);
}

}  // namespace

void readKelpRecord(std::span<const std::uint8_t, kKelpRecordSize> record, DoorCaller& caller) {
  caller.localMode = record[0] != 0;
  caller.baudRate = static_cast<std::int16_t>(littleEndian16(record, 1));
  caller.timeAllowed = static_cast<std::int16_t>(littleEndian16(record, 3));
  caller.firstName = lengthPrefixed(record, 5, kCallerNameLength);
  caller.lastName = lengthPrefixed(record, 36, kCallerNameLength);
  caller.nameSource = "the record's name fields, bytes 5 and 36";
  int graphics = littleEndian16(record, 67);
  caller.graphicsLevel = static_cast<std::int16_t>(graphics == 4 ? 3 : graphics);
}

std::string rbbsNameField(std::span<const std::uint8_t> firstRecords) {
  std::string field(31, ' ');
  for (std::size_t i = 0; i < field.size(); ++i) {
    std::size_t at = kRbbsRecordSize + i;
    if (at < firstRecords.size()) field[i] = static_cast<char>(firstRecords[at]);
  }
  return field;
}

void readRbbsName(std::string_view nameField, DoorCaller& caller) {
  caller.graphicsLevel = 1;
  caller.timeAllowed = 60;
  splitName(nameField, false, caller);
  caller.nameSource = "bytes 128 to 158";
}

void readQuickParameters(const std::vector<std::string>& parameters, DoorCaller& caller) {
  auto parameter = [&](std::size_t n) { return drop_line::line(parameters, n); };
  caller.accessLevel = 0;
  caller.localMode = false;
  if (caller.comPort == 0) caller.comPort = 1;
  caller.baudRate = static_cast<std::int16_t>(integerValue(parameter(1)));
  if (caller.baudRate == 0) caller.localMode = true;
  caller.timeAllowed = static_cast<std::int16_t>(integerValue(parameter(2)));
  caller.firstName = cutText(parameter(4), kCallerNameLength);
  caller.lastName = cutText(parameter(5), kCallerNameLength);
  caller.nameSource = "command-line parameters 4 and 5";
  caller.graphicsLevel = parameter(6) == "1" ? 3 : 1;
}

double mbfValue(std::span<const std::uint8_t, 4> bytes) {
  int exponent = bytes[3];
  if (exponent == 0) return 0.0;
  bool negative = (bytes[2] & 0x80) != 0;
  double mantissa = ((bytes[2] & 0x7F) * 65536.0 + bytes[1] * 256.0 + bytes[0]) / 8388608.0;
  double value = std::ldexp(1.0 + mantissa, exponent - 129);
  return negative ? -value : value;
}

int pcBoardMinutes(double t72, double t76, double t80) {
  double minutes = (std::trunc(t76) - (std::trunc(t80) - std::trunc(t72))) / 60.0;
  double nearest = std::round(minutes);  // halves away from zero
  if (nearest > 255) return 255;
  // A negative result has no meaning for the caller's time: none is left.
  if (nearest < 0) return 0;
  return static_cast<int>(nearest);
}

void readPcBoardRecord(std::span<const std::uint8_t, kPcBoardRecordSize> record, DoorCaller& caller) {
  caller.accessLevel = 0;
  caller.localMode = false;
  splitName(std::string_view(reinterpret_cast<const char*>(record.data() + 14), 25), true, caller);
  caller.nameSource = "bytes 14 to 38";
  switch (record[10]) {
    case '1': caller.baudRate = 1200; break;
    case '2': caller.baudRate = 2400; break;
    case '4': caller.baudRate = 4800; break;
    case '9': caller.baudRate = 9600; break;
    case 'L':
      caller.baudRate = 300;
      caller.localMode = true;
      break;
    default: caller.baudRate = 300; break;
  }
  caller.graphicsLevel = record[57] == '0' ? 1 : 3;
  auto timeValue = [&](std::size_t offset) { return mbfValue(record.subspan(offset).first<4>()); };
  caller.timeAllowed = static_cast<std::int16_t>(pcBoardMinutes(timeValue(72), timeValue(76), timeValue(80)));
  caller.firstName = upperCase(caller.firstName);
  caller.lastName = upperCase(caller.lastName);
}

DorinfoSpeed dorinfoSpeed(std::string_view line) {
  std::string upper = upperCase(line);
  std::size_t baud = upper.find("BAUD");
  std::string speed;
  // The character just before "BAUD" (normally a blank) is left out.
  if (baud != std::string::npos && baud >= 1) speed = upper.substr(0, baud - 1);
  if (!speed.empty() && speed.front() == ' ') speed.erase(0, 1);
  DorinfoSpeed result;
  result.baudRate = integerValue(speed);
  // Intended: only the text before "BAUD" says local, so a line of LOCAL
  // alone is speed 0 with a caller on the line.
  result.local = speed == "LOCA" || speed == "LOCAL";
  return result;
}

std::string dorinfoFileName(std::string_view parameter) { return "DORINFO" + std::string(parameter) + ".DEF"; }

void readDorinfoLines(const std::vector<std::string>& lines, DoorCaller& caller) {
  auto line = [&](std::size_t n) { return drop_line::line(lines, n); };
  caller.localMode = false;
  std::string_view port = line(4);
  if (port.size() >= 4 && port[3] >= '0' && port[3] <= '9') {
    caller.comPort = static_cast<std::uint8_t>(port[3] - '0');
    if (caller.comPort == 0) caller.localMode = true;
  } else {
    caller.comPort = 0;
    caller.localMode = true;
  }
  DorinfoSpeed speed = dorinfoSpeed(line(5));
  caller.baudRate = static_cast<std::int16_t>(speed.baudRate);
  if (speed.local) caller.localMode = true;
  caller.firstName = cutText(line(7), kCallerNameLength);
  caller.lastName = cutText(line(8), kCallerNameLength);
  caller.nameSource = "lines 7 and 8";
  caller.graphicsLevel = static_cast<std::int16_t>(trimmedValue(line(10), -32768, 32766) + 1);
  caller.accessLevel = static_cast<std::uint16_t>(trimmedValue(line(11), 0, 65535));
  caller.timeAllowed = static_cast<std::int16_t>(trimmedValue(line(12), -32768, 32767));
  caller.firstName = upperCase(caller.firstName);
  caller.lastName = upperCase(caller.lastName);
}

namespace {

std::optional<std::string> dropFileBytes(const DropFileSource& source) {
  if (source.path.empty()) {
    errno = ENOENT;  // no file of that name, in any letter case
    return std::nullopt;
  }
  return readSmallFile(source.path, source.recordName);
}

[[noreturn]] void cannotOpen(LocalConsole& local, const std::string& name) {
  local.writeEnd("Can't open " + name);
  throw ProgramExit(0, "no drop file");
}

// Mended: the drop files were looked for under their DOS names exactly, so
// the lower-case "dorinfo1.def", "pcboard.sys" or "kelpdoor" a Linux BBS
// writes (and "MESSAGES" for "messages") were never found. Every drop file
// is found in the game directory in any letter case, the exact name first.
DropFileSource anyCase(const std::filesystem::path& directory, std::string fileName, std::string shown) {
  std::optional<std::filesystem::path> found = findFileAnyCase(directory, fileName);
  return {found.value_or(std::filesystem::path()), std::move(shown), std::move(fileName), std::nullopt};
}

DropFileSource anyCase(const std::filesystem::path& directory, const std::string& fileName) {
  return anyCase(directory, fileName, fileName);
}

}  // namespace

DropFileSource dropFileInDirectory(int type, const std::vector<std::string>& parameters,
                                   const std::filesystem::path& directory) {
  switch (type) {
    case kBbsKelp: return anyCase(directory, "KELPDOOR", "Kelpdoor");
    case kBbsRbbs15: return anyCase(directory, "messages", "MESSAGES");
    case kBbsPcBoard: return anyCase(directory, "PCBOARD.SYS");
    case kBbsRbbs16: {
      std::string parameter = parameters.empty() ? std::string() : parameters[0];
      std::string name = dorinfoFileName(parameter);
      // Mended: the parameter is part of a file name; one that would reach
      // outside the game directory (a slash in it) is not opened at all and
      // counts as a missing file.
      if (parameter.find('/') != std::string::npos || parameter.find('\0') != std::string::npos)
        return {std::filesystem::path(), name, name, std::nullopt};
      return anyCase(directory, name);
    }
    case kBbsDoor32: return anyCase(directory, kDoor32FileName);
    case kBbsDoorSys: return anyCase(directory, kDoorSysFileName);
    default: return {};
  }
}

void readDropFile(int type, const std::vector<std::string>& parameters, DoorCaller& caller, LocalConsole& local,
                  const std::filesystem::path& directory) {
  readChosenDropFile(chooseDropFile(type, std::nullopt, parameters, directory), parameters, caller, local);
}

void readDropFileFrom(int type, const DropFileSource& source, const std::vector<std::string>& parameters,
                      DoorCaller& caller, LocalConsole& local) {
  switch (type) {
    case kBbsKelp: {
      local.writeLine("Opening file \"" + source.shown + "\"");
      std::optional<std::string> bytes = dropFileBytes(source);
      if (!bytes) {
        local.write("\a\a");
        local.writeEnd("Error in opening \"" + source.shown + "\"");
        throw ProgramExit(0, "no drop file");
      }
      if (bytes->size() < kKelpRecordSize) throw RuntimeError(kShortRead, source.recordName + " record 0");
      readKelpRecord(asBytes(*bytes).first<kKelpRecordSize>(), caller);
      return;
    }
    case kBbsRbbs15: {
      local.clear();
      local.writeLine("Loading rbbs information from rbbs-pc file \"" + source.shown + "\" ");
      local.writeLine();
      std::optional<std::string> bytes = dropFileBytes(source);
      if (!bytes) throw RuntimeError(errno, source.recordName);
      std::string field = rbbsNameField(asBytes(*bytes).first(std::min<std::size_t>(bytes->size(), 2 * kRbbsRecordSize)));
      local.writeLine(field);
      readRbbsName(field, caller);
      return;
    }
    case kBbsQuick:
      readQuickParameters(parameters, caller);
      return;
    case kBbsPcBoard: {
      caller.accessLevel = 0;
      caller.localMode = false;
      std::optional<std::string> bytes = dropFileBytes(source);
      if (!bytes) {
        local.writeEnd("\a\a\aCan't read system file " + source.shown + "\a\a\a");
        throw ProgramExit(0, "no drop file");
      }
      if (bytes->size() < kPcBoardRecordSize) throw RuntimeError(kShortRead, source.recordName + " record 0");
      readPcBoardRecord(asBytes(*bytes).first<kPcBoardRecordSize>(), caller);
      return;
    }
    case kBbsRbbs16: {
      std::string node = source.node.value_or(parameters.empty() ? std::string() : parameters[0]);
      caller.accessLevel = 0;
      caller.nodeNumber = static_cast<std::uint8_t>(textValue(node, 0, 255));
      std::optional<std::string> bytes = dropFileBytes(source);
      if (!bytes) cannotOpen(local, source.shown);
      readDorinfoLines(splitTextLines(*bytes), caller);
      return;
    }
    case kBbsDoor32:
    case kBbsDoorSys: {
      std::optional<std::string> bytes = dropFileBytes(source);
      if (!bytes) cannotOpen(local, source.shown);
      if (type == kBbsDoor32)
        readDoor32Lines(splitTextLines(*bytes), caller);
      else
        readDoorSysLines(splitTextLines(*bytes), caller);
      return;
    }
    default:
      // Intended: WWIV, OPUS and an unset type read nothing; the caller stays
      // empty, with no minutes allowed.
      return;
  }
}

}  // namespace realm
