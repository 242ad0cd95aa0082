#include "door/config/door_config_io.hpp"

#include <array>
#include <cerrno>

#include "door/common/door_text.hpp"
#include "door/common/small_file.hpp"
#include "platform/signals/hangup_signal.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"

namespace realm {

namespace {

struct BbsTypeNames {
  const char* saved;
  const char* shown;
};

constexpr std::array<BbsTypeNames, 9> kBbsTypeNames{{
    {"1 Kelpbbs 2.0", "Kelpbbs 2.0"},
    {"2 Rbbs-pc 15.1", "Rbbs-pc 15.1"},
    {"3 Qbbs", "QBBS"},
    {"4 Pcboard 12.0", "PcBoard 12.0"},
    {"5 WWIV", "WWIV"},
    {"6 Opus", "OPUS"},
    {"7 Rbbs-pc 16.1", "Rbbs-pc 16.1+"},
    {"8 Door32.sys", "Door32.sys"},
    {"9 Door.sys", "Door.sys"},
}};

bool yes(std::string_view line) { return !line.empty() && (line[0] == 'Y' || line[0] == 'y'); }
const char* yesNo(bool value) { return value ? "YES" : "NO"; }

// Writes the file through a temporary file renamed over the old one.
void writeWholeFile(const std::filesystem::path& directory, const std::string& bytes) {
  const FileWriteSection writing;
  replaceFileAtomically(directory / kConfigFileName, asBytes(bytes));
}

// The file made when there is none: the defaults, with line 4 the bare type
// number (a saved file names the type after it).
constexpr const char* kDefaultConfigFile =
    "ARLEN\r\nHOBART\r\nThe Not-Yet-Named bbs\r\n1\r\n1\r\nYES\r\n7\r\n0\r\n0\r\n7\r\n"
    "YES\r\nYES\r\nYES\r\n1024\r\n1024\r\n0\r\n7\r\n15\r\nYES\r\n";

}  // namespace

DoorConfig blankDoorConfig() {
  DoorConfig blank;
  blank.sysopFirstName.clear();
  blank.sysopLastName.clear();
  blank.bbsName.clear();
  blank.bbsType = 0;
  blank.comPort = 0;
  blank.statusLine = false;
  blank.foreground = blank.background = 0;
  blank.statusForeground = blank.statusBackground = 0;
  blank.ctsChecking = blank.dsrChecking = blank.xonXoff = false;
  blank.inputBufferSize = blank.outputBufferSize = 0;
  blank.promptForeground = blank.promptBackground = blank.promptAnswerForeground = 0;
  blank.colourDisplay = false;
  return blank;
}

std::string savedBbsTypeName(int type) {
  if (type >= 1 && type <= kBbsDoorSys) return kBbsTypeNames[static_cast<std::size_t>(type - 1)].saved;
  return std::to_string(type);
}

std::string shownBbsTypeName(int type) {
  if (type >= 1 && type <= kBbsDoorSys) return kBbsTypeNames[static_cast<std::size_t>(type - 1)].shown;
  return "Not set";
}

std::string shownPortName(int port) {
  if (port == 0) return "Variable";
  return "COM" + std::to_string(port);
}

std::vector<std::string> configLines(const DoorConfig& c) {
  auto number = [](long value) { return std::to_string(value); };
  return {
      c.sysopFirstName,
      c.sysopLastName,
      c.bbsName,
      savedBbsTypeName(c.bbsType),
      number(c.comPort),
      yesNo(c.statusLine),
      number(c.foreground),
      number(c.background),
      number(c.statusForeground),
      number(c.statusBackground),
      yesNo(c.ctsChecking),
      yesNo(c.dsrChecking),
      yesNo(c.xonXoff),
      number(c.inputBufferSize),
      number(c.outputBufferSize),
      number(c.promptForeground),
      number(c.promptBackground),
      number(c.promptAnswerForeground),
      yesNo(c.colourDisplay),
  };
}

std::string configFileBytes(const DoorConfig& config) {
  std::string bytes;
  for (const std::string& line : configLines(config)) bytes += line + "\r\n";
  return bytes;
}

void applyConfigLines(DoorConfig& c, const std::vector<std::string>& lines) {
  auto line = [&](std::size_t n) -> std::string_view {
    return n <= lines.size() ? std::string_view(lines[n - 1]) : std::string_view();
  };
  auto number = [&](std::size_t n) -> long {
    std::optional<long> value = readLineNumber(line(n));
    if (!value) throw RuntimeError(kInvalidNumber, std::string(kConfigFileName) + " line " + std::to_string(n));
    return *value;
  };
  // Colours and prompt colours keep the low 8 bits, buffer sizes the low 16.
  auto byteAt = [&](std::size_t n) { return static_cast<std::uint8_t>(number(n) & 0xFF); };
  auto wordAt = [&](std::size_t n) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(number(n) & 0xFFFF)); };

  c.sysopFirstName = cutText(line(1), kSysopNameLength);
  c.sysopLastName = cutText(line(2), kSysopNameLength);
  c.bbsName = cutText(line(3), kBbsNameLength);
  if (!line(4).empty() && line(4)[0] >= '1' && line(4)[0] <= '9') c.bbsType = line(4)[0] - '0';
  if (!line(5).empty() && line(5)[0] >= '0' && line(5)[0] <= '4') c.comPort = line(5)[0] - '0';
  c.statusLine = yes(line(6));
  c.foreground = byteAt(7);
  c.background = byteAt(8);
  c.statusForeground = byteAt(9);
  c.statusBackground = byteAt(10);
  c.ctsChecking = yes(line(11));
  c.dsrChecking = yes(line(12));
  c.xonXoff = yes(line(13));
  c.inputBufferSize = wordAt(14);
  c.outputBufferSize = wordAt(15);
  c.promptForeground = byteAt(16);
  c.promptBackground = byteAt(17);
  c.promptAnswerForeground = byteAt(18);
  c.colourDisplay = yes(line(19));
}

std::optional<DoorConfig> readConfigFile(const std::filesystem::path& directory) {
  // Linux: the whole file was read, so a Config.dor of gigabytes (a
  // sparse file, a log written in its place) held the door for as long
  // and took as much memory; only its start is read now.
  std::optional<std::string> bytes = readSmallFileCut(directory / kConfigFileName, kConfigFileName);
  if (!bytes) {
    int error = errno;
    // A file that is there but cannot be read is reported, never replaced;
    // a name that holds no regular file (a FIFO, say) counts as missing.
    if (error != ENOENT) throw RuntimeError(error, kConfigFileName);
    return std::nullopt;
  }
  // The lines are read over the start values of the run, where the BBS type
  // and port are 0: a type or port line that cannot be used leaves them so
  // (the built-in 1 and 1 are the defaults of a new file only). A number
  // line without a number stops the program and changes nothing.
  DoorConfig read = blankDoorConfig();
  applyConfigLines(read, splitTextLines(*bytes));
  return read;
}

void readConfig(DoorConfig& config, LocalTeletype& local, const std::filesystem::path& directory) {
  if (std::optional<DoorConfig> read = readConfigFile(directory)) {
    config = *read;
    return;
  }
  local.writeLine("Configuration file [Config.dor] not found, creating new one.");
  config = DoorConfig{};
  writeWholeFile(directory, kDefaultConfigFile);
}

std::string readBbsName(const std::filesystem::path& directory) {
  std::optional<std::string> bytes = readSmallFileCut(directory / kConfigFileName, kConfigFileName);
  if (!bytes) {
    const int error = errno;
    if (error != ENOENT) throw RuntimeError(error, kConfigFileName);
    return DoorConfig{}.bbsName;
  }
  const std::vector<std::string> lines = splitTextLines(*bytes);
  return lines.size() >= 3 ? cutText(lines[2], kBbsNameLength) : std::string();
}

void saveConfig(const DoorConfig& config, LocalTeletype& local, const std::filesystem::path& directory) {
  local.writeLine("Saving configuration data.");
  // Mended: the file is written to a temporary file and renamed over the
  // old one, so a full disk or a crash never leaves the sysop without
  // settings (rewriting in place could leave half a file).
  writeWholeFile(directory, configFileBytes(config));
}

}  // namespace realm
