#include "door/dropfiles/drop_file_path.hpp"

#include <algorithm>
#include <system_error>

#include "door/config/door_config.hpp"
#include "door/dropfiles/door32_sys.hpp"
#include "door/dropfiles/door_sys.hpp"
#include "door/dropfiles/dorinfo_def.hpp"
#include "text/number_format.hpp"

namespace realm {

namespace {

// Linux: the drop files were looked for under their DOS names exactly, so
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

std::optional<std::string> dorinfoNodeOf(std::string_view fileName) {
  std::string upper = upperCase(fileName);
  if (!upper.starts_with("DORINFO") || !upper.ends_with(".DEF") || upper.size() < 11) return std::nullopt;
  return std::string(fileName.substr(7, fileName.size() - 11));
}

std::vector<std::filesystem::path> dropFilesIn(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  if (error) return found;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (dropFileTypeOf(entry.path().filename().string(), 0) == 0 || !entry.is_regular_file(error)) continue;
    found.push_back(entry.path());
    // The first names in byte order are kept, whatever order the
    // directory lists them in.
    std::ranges::sort(found, {}, [](const std::filesystem::path& path) { return path.filename(); });
    if (found.size() > kNeighbourFilesKept) found.pop_back();
  }
  return found;
}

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
  if (dorinfoNodeOf(fileName)) return kBbsRbbs16;
  return configuredType;
}

DropFileChoice chooseDropFile(int configuredType, const std::optional<std::filesystem::path>& dropFile,
                              const std::vector<std::string>& parameters, const std::filesystem::path& directory) {
  if (!dropFile)
    return {configuredType, true, false, dropFileInDirectory(configuredType, parameters, directory), directory};
  // A BBS may write the name in capitals where its sysop typed it in small
  // letters (or the other way round): with no file of the exact name, the
  // one in that directory in any letter case is read.
  std::filesystem::path path = *dropFile;
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    path = findFileAnyCase(path.parent_path().empty() ? "." : path.parent_path(), path.filename().string())
               .value_or(path);
  const std::string fileName = path.filename().string();
  const int type = dropFileTypeOf(fileName, 0);
  // The node comes from the file's own name when it has the DORINFOn form,
  // else from the first parameter as usual.
  DropFileSource source{path, path.string(), fileName, dorinfoNodeOf(fileName)};
  return {type != 0 ? type : configuredType, type == 0, true, std::move(source), directory};
}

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

}  // namespace realm
