/*
 * Finds the drop file a BBS leaves for the door and fills a DoorCaller from it. readDropFileAt
 * works from a given path: the file's name, or failing that the configured type, picks the format,
 * and the bytes are loaded whole before that format's reader sees them. readDoor32File and
 * readDoorSysFile instead look in a directory for one fixed name in any case. Failures leave by
 * exception, either ProgramExit after a message on the local console or RuntimeError, so a normal
 * return does not by itself mean a file was read: some types open none.
 */
#include "door/drop_file_path.hpp"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "console/format/number_format.hpp"
#include "door/door32_sys.hpp"
#include "door/door_config.hpp"
#include "door/door_config_io.hpp"
#include "door/door_sys.hpp"
#include "door/door_text.hpp"
#include "door/drop_files.hpp"
#include "platform/runtime_error.hpp"

namespace realm {

namespace {

// A drop file is never this long; more is not read.
constexpr std::size_t kLongestDropFile = 65536;

// The file's bytes, or nothing when it cannot be opened (or is no file).
std::optional<std::string> fileBytes(const std::filesystem::path& path) {
  // The error_code form makes a missing path a plain false instead of an exception. Testing for a
  // regular file before opening also keeps a FIFO from blocking the door until something writes to
  // it.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  // The buffer starts at the full limit and is cut to what arrived: a 300-byte file fails the read
  // at its end, yet gcount still says 300. An empty file gives an empty string, not nothing, so
  // record readers need their own size check.
  bytes.resize(kLongestDropFile);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// The span only borrows the text, so the string has to outlive its use.
std::span<const std::uint8_t> asBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Since this never returns, callers can use their optional right after the check without an else
// branch.
[[noreturn]] void cannotOpen(LocalConsole& local, const std::string& name) {
  local.writeLine("Can't open " + name);
  throw ProgramExit(0);
}

// The n of DORINFOn.DEF (any case), when the name has that form.
std::optional<std::string> dorinfoNode(std::string_view fileName) {
  // The 11 is the 7 letters of DORINFO plus the 4 of .DEF, and what lies between is the node:
  // "dorinfo12.def" has 13 characters, so 2 are taken from position 7, giving "12". "DORINFO.DEF"
  // gives an empty node, which still counts as a match.
  std::string upper = upperCase(fileName);
  if (!upper.starts_with("DORINFO") || !upper.ends_with(".DEF") || upper.size() < 11) return std::nullopt;
  return std::string(fileName.substr(7, fileName.size() - 11));
}

}  // namespace

// The exact spelling is tried first, which saves the directory scan and lets it win over names
// differing only in case. Among several such names the first one the directory lists is taken, and
// that order is not fixed.
std::optional<std::filesystem::path> findFileAnyCase(const std::filesystem::path& directory, std::string_view name) {
  std::error_code error;
  std::filesystem::path exact = directory / std::string(name);
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  const std::string wanted = upperCase(name);
  std::filesystem::directory_iterator entries(directory, error);
  if (error) return std::nullopt;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (upperCase(entry.path().filename().string()) == wanted && entry.is_regular_file(error)) return entry.path();
  }
  return std::nullopt;
}

// A recognised name overrides the configured type, so a DORINFO1.DEF is read as such whatever the
// settings say. The constants are compared with an upper-cased name and so must be in capitals
// themselves.
int dropFileTypeOf(std::string_view fileName, int configuredType) {
  std::string upper = upperCase(fileName);
  if (upper == kDoor32FileName) return kBbsDoor32;
  if (upper == kDoorSysFileName) return kBbsDoorSys;
  if (upper == "PCBOARD.SYS") return kBbsPcBoard;
  if (upper == "KELPDOOR") return kBbsKelp;
  if (dorinfoNode(fileName)) return kBbsRbbs16;
  return configuredType;
}

void readDropFileAt(const std::filesystem::path& path, int configuredType, const std::vector<std::string>& parameters,
                    DoorCaller& caller, LocalConsole& local) {
  const std::string fileName = path.filename().string();
  const std::string shown = path.string();
  const int type = dropFileTypeOf(fileName, configuredType);
  switch (type) {
    case kBbsKelp: {
      local.writeLine("Opening file \"" + shown + "\"");
      std::optional<std::string> bytes = fileBytes(path);
      if (!bytes) {
        local.write("\a\a");
        local.writeLine("Error in opening \"" + shown + "\"");
        throw ProgramExit(0);
      }
      // The size has to be checked before first<>() takes the record, as taking more bytes than a
      // span holds is undefined.
      if (bytes->size() < kKelpRecordSize) throw RuntimeError(kShortRead, fileName + " record 0");
      readKelpRecord(asBytes(*bytes).first<kKelpRecordSize>(), caller);
      return;
    }
    case kBbsRbbs15: {
      local.clear();
      local.writeLine("Loading rbbs information from rbbs-pc file \"" + shown + "\" ");
      local.writeLine();
      std::optional<std::string> bytes = fileBytes(path);
      if (!bytes) throw RuntimeError(ENOENT, fileName);
      // Up to two records are passed on; the minimum keeps a shorter file within its own bytes.
      std::string field = rbbsNameField(asBytes(*bytes).first(std::min<std::size_t>(bytes->size(), 2 * kRbbsRecordSize)));
      local.writeLine(field);
      readRbbsName(field, caller);
      return;
    }
    // The path is not opened for this type: the caller's details come from the parameters alone.
    case kBbsQuick:
      readQuickParameters(parameters, caller);
      return;
    case kBbsPcBoard: {
      caller.accessLevel = 0;
      caller.localMode = false;
      std::optional<std::string> bytes = fileBytes(path);
      if (!bytes) {
        local.writeLine("\a\a\aCan't read system file " + shown + "\a\a\a");
        throw ProgramExit(0);
      }
      if (bytes->size() < kPcBoardRecordSize) throw RuntimeError(kShortRead, fileName + " record 0");
      readPcBoardRecord(asBytes(*bytes).first<kPcBoardRecordSize>(), caller);
      return;
    }
    case kBbsRbbs16: {
      // The node comes from the file's own name when it has the DORINFOn
      // form, else from the first parameter as usual.
      std::string node = dorinfoNode(fileName).value_or(parameters.empty() ? std::string() : parameters[0]);
      caller.accessLevel = 0;
      // The bounds given to textValue match the 8-bit field the result is cast to.
      caller.nodeNumber = static_cast<std::uint8_t>(textValue(node, 0, 255));
      std::optional<std::string> bytes = fileBytes(path);
      if (!bytes) cannotOpen(local, shown);
      readDorinfoLines(splitTextLines(*bytes), caller);
      return;
    }
    case kBbsDoor32:
    case kBbsDoorSys: {
      std::optional<std::string> bytes = fileBytes(path);
      if (!bytes) cannotOpen(local, shown);
      if (type == kBbsDoor32)
        readDoor32Lines(splitTextLines(*bytes), caller);
      else
        readDoorSysLines(splitTextLines(*bytes), caller);
      return;
    }
    default:
      // WWIV, OPUS and an unset type read nothing, wherever the file is.
      return;
  }
}

void readDoor32File(const std::filesystem::path& directory, DoorCaller& caller, LocalConsole& local) {
  std::optional<std::filesystem::path> path = findFileAnyCase(directory, kDoor32FileName);
  // A file not found and one that cannot be opened both end up as nothing here, so one message
  // covers the two.
  std::optional<std::string> bytes = path ? fileBytes(*path) : std::nullopt;
  if (!bytes) cannotOpen(local, kDoor32FileName);
  readDoor32Lines(splitTextLines(*bytes), caller);
}

void readDoorSysFile(const std::filesystem::path& directory, DoorCaller& caller, LocalConsole& local) {
  std::optional<std::filesystem::path> path = findFileAnyCase(directory, kDoorSysFileName);
  std::optional<std::string> bytes = path ? fileBytes(*path) : std::nullopt;
  if (!bytes) cannotOpen(local, kDoorSysFileName);
  // splitTextLines stops at a Ctrl-Z, so anything after it does not reach the reader.
  readDoorSysLines(splitTextLines(*bytes), caller);
}

}  // namespace realm
