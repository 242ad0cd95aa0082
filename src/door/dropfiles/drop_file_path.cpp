#include "door/dropfiles/drop_file_path.hpp"

#include <system_error>

#include "door/config/door_config.hpp"
#include "door/dropfiles/door32_sys.hpp"
#include "door/dropfiles/door_sys.hpp"
#include "door/dropfiles/drop_files.hpp"
#include "text/number_format.hpp"

namespace realm {

namespace {

// The n of DORINFOn.DEF (any case), when the name has that form.
std::optional<std::string> dorinfoNode(std::string_view fileName) {
  std::string upper = upperCase(fileName);
  if (!upper.starts_with("DORINFO") || !upper.ends_with(".DEF") || upper.size() < 11) return std::nullopt;
  return std::string(fileName.substr(7, fileName.size() - 11));
}

}  // namespace

std::optional<std::filesystem::path> findFileAnyCase(const std::filesystem::path& directory, std::string_view name) {
  std::error_code error;
  std::filesystem::path exact = directory / std::string(name);
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  const std::string wanted = upperCase(name);
  std::filesystem::directory_iterator entries(directory, error);
  if (error) return std::nullopt;
  // Of several spellings the first in byte order, whatever order the
  // directory lists them in.
  std::optional<std::filesystem::path> found;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (upperCase(entry.path().filename().string()) != wanted || !entry.is_regular_file(error)) continue;
    if (!found || entry.path().filename() < found->filename()) found = entry.path();
  }
  return found;
}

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
  // The node comes from the file's own name when it has the DORINFOn form,
  // else from the first parameter as usual.
  DropFileSource source{path, path.string(), fileName, dorinfoNode(fileName)};
  readDropFileFrom(dropFileTypeOf(fileName, configuredType), source, parameters, caller, local);
}

}  // namespace realm
