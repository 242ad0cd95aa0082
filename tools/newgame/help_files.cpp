#include "newgame/help_files.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"
#include "world/tables.hpp"

namespace realm {

namespace {

// Far above any help text or ANSI picture; a larger file is no help file.
constexpr std::size_t kMostHelpBytes = 4 << 20;

std::string reason(int error) {
  if (error == kShortRead) return "longer than a help file can be";
  return std::strerror(error);
}

// The help file `name` of `source`, read through a symlink if it is one
// (an installed tree may link its files), or nothing when there is no
// regular file of that name.
std::optional<std::string> readHelpFile(const std::filesystem::path& source, std::string_view name) {
  std::error_code unresolved;
  const std::filesystem::path real = std::filesystem::canonical(source / name, unresolved);
  if (unresolved) return std::nullopt;
  return readSmallFileWhole(real, kMostHelpBytes, std::string(name));
}

enum class Placed { copied, kept };

// Writes `text` as `name` in `gameDirectory` unless that name is taken.
// link() never replaces an entry, so a file that appears meanwhile is kept.
Placed placeHelpFile(const std::filesystem::path& gameDirectory, const std::string& name, const std::string& text) {
  const std::filesystem::path target = gameDirectory / name;
  if (entryStatus(target, name).exists) return Placed::kept;
  NewFile staged(gameDirectory / (name + ".new"), name, gameDirectory / kNationsFile);
  staged.append({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  staged.finish();
  const bool linked = ::link(staged.path().c_str(), target.c_str()) == 0;
  const int error = errno;
  staged.discard();
  if (linked) return Placed::copied;
  if (error == EEXIST) return Placed::kept;
  throw RuntimeError(error, name);
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace

std::vector<std::string_view> shippedHelpFileNames() {
  std::vector<std::string_view> names(kGameHelpFileNames.begin(), kGameHelpFileNames.end());
  names.insert(names.end(), kLeagueHelpFileNames.begin(), kLeagueHelpFileNames.end());
  return names;
}

std::vector<std::filesystem::path> helpDirectories(const char* chosen, const std::filesystem::path& programDirectory,
                                                   const std::filesystem::path& fromProgram,
                                                   const std::filesystem::path& installed) {
  if (chosen != nullptr && *chosen != '\0') return {chosen};
  std::vector<std::filesystem::path> places;
  if (!programDirectory.empty()) {
    places.push_back(programDirectory / "data" / "help");
    if (!fromProgram.empty()) places.push_back((programDirectory / fromProgram).lexically_normal());
  }
  if (!installed.empty() && std::find(places.begin(), places.end(), installed) == places.end())
    places.push_back(installed);
  return places;
}

std::filesystem::path runningProgramDirectory() {
  std::error_code unknown;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
  return unknown ? std::filesystem::path() : program.parent_path();
}

HelpCopy copyHelpFiles(const std::vector<std::filesystem::path>& places, const std::filesystem::path& gameDirectory) {
  HelpCopy copy;
  for (const std::filesystem::path& place : places) {
    std::error_code unreadable;
    if (std::filesystem::is_directory(place, unreadable)) {
      copy.source = place;
      break;
    }
  }
  if (!copy.source) return copy;
  for (std::string_view view : kGameHelpFileNames) {
    const std::string name(view);
    try {
      const std::optional<std::string> text = readHelpFile(*copy.source, name);
      if (!text) {
        copy.missing.push_back(name);
        continue;
      }
      (placeHelpFile(gameDirectory, name, *text) == Placed::copied ? copy.copied : copy.kept).push_back(name);
    } catch (const RuntimeError& error) {
      copy.failed.push_back(name + " (" + reason(error.code()) + ")");
    }
  }
  // The copies are on disk; a directory that cannot be flushed loses at
  // worst a name in a crash, and the next new game puts that file back.
  if (!copy.copied.empty()) {
    try {
      syncDirectory(gameDirectory, gameDirectory.string());
    } catch (const RuntimeError&) {
    }
  }
  return copy;
}

std::string helpCopyReport(const HelpCopy& copy, const std::vector<std::filesystem::path>& places) {
  if (!copy.source) {
    std::vector<std::string> names;
    for (const std::filesystem::path& place : places) names.push_back(place.string());
    return "the game is written, but no help files were found (looked in " + joined(names) + ")";
  }
  std::vector<std::string> absent;
  if (!copy.missing.empty()) absent.push_back(joined(copy.missing) + " (not in " + copy.source->string() + ")");
  absent.insert(absent.end(), copy.failed.begin(), copy.failed.end());
  if (absent.empty()) return "";
  return "the game is written, but without the help files " + joined(absent);
}

}  // namespace realm
