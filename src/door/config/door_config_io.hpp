#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/common/local_teletype.hpp"
#include "door/config/door_config.hpp"

// Reading, writing and naming the door's settings.

namespace realm {

// The settings as they stand before the file is read: every field zero,
// false or empty (a type or port line the reader cannot use leaves them so).
DoorConfig blankDoorConfig();

// Line 4 as saved ("1 Kelpbbs 2.0") and the editor's name ("Kelpbbs 2.0")
// of a BBS type. A type outside 1..9 (none read yet) is saved as its bare
// number, which reads back unchanged, and shown as "Not set".
std::string savedBbsTypeName(int type);
std::string shownBbsTypeName(int type);
// The editor's name of a port: "Variable", "COM1".."COM4".
std::string shownPortName(int port);

// The 19 lines of the file, without line ends, as saveConfig writes them.
std::vector<std::string> configLines(const DoorConfig& config);
// The whole file: the lines, each ending in CR LF.
std::string configFileBytes(const DoorConfig& config);

// Fills `config` from the lines of the file (missing lines read as empty).
// A number line that holds no number throws RuntimeError 106 naming the
// file and line.
void applyConfigLines(DoorConfig& config, const std::vector<std::string>& lines);

// The settings "Config.dor" in `directory` holds, read over the blank
// start values; none when there is no such file (nothing is made). A file
// that cannot be read, or a number line without a number, throws
// RuntimeError.
std::optional<DoorConfig> readConfigFile(const std::filesystem::path& directory = ".");

// Loads "Config.dor" from `directory` into `config` (readConfigFile); when the file is
// missing, says so on the local teletype, creates it with the defaults and
// sets every field to its default. A type or port line that cannot be used
// leaves the BBS type or port 0: no drop file is read for type 0, and port
// 0 is the drop file's port.
void readConfig(DoorConfig& config, LocalTeletype& local, const std::filesystem::path& directory = ".");

// The BBS name (line 3, cut to 70 characters) of "Config.dor" in
// `directory`, read for a run with no caller that changes no file: a
// missing file gives the default name and is not made. A file that is there
// but cannot be read throws RuntimeError.
std::string readBbsName(const std::filesystem::path& directory = ".");

// Writes `config` to "Config.dor" in `directory`, replacing it.
void saveConfig(const DoorConfig& config, LocalTeletype& local, const std::filesystem::path& directory = ".");

// The run-time's code for a line of text that holds no number.
inline constexpr int kInvalidNumber = 106;

}  // namespace realm
