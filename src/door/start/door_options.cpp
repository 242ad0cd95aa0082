/*
 * Matches one "--" word at a time against the options the door knows and stores its meaning in a
 * DoorOptions. A word that is recognized but has an unusable value adds a line to the errors and
 * leaves its option as it was. Relative paths are joined to the start directory, so they keep
 * their meaning once enterGameDirectory has changed the current directory.
 */
#include "door/start/door_options.hpp"

#include <array>
#include <string>
#include <system_error>

namespace realm {

namespace {

using PathOption = std::optional<std::filesystem::path> DoorOptions::*;

struct PathOptionName {
  std::string_view prefix;
  PathOption field;
};

// Parsing and anchoring both walk this table, so an entry added here gets both.
constexpr std::array<PathOptionName, 3> kPathOptions{{
    {"--dropfile=", &DoorOptions::dropFile},
    {"--game=", &DoorOptions::gameDirectory},
    {"--bulletins=", &DoorOptions::bulletinsDirectory},
}};

constexpr std::string_view kIdleOption = "--idle=";
constexpr std::string_view kConnectOption = "--connect=";

}  // namespace

bool takeDoorOption(std::string_view argument, DoorOptions& options, std::vector<std::string>& errors) {
  // The last of --utf8, --utf8=auto and --utf8=input counts.
  if (argument == "--utf8" || argument == "--utf8=auto" || argument == "--utf8=input") {
    // All three are set together, so a later word clears an earlier one: "--utf8 --utf8=input"
    // leaves only utf8Input true.
    options.utf8 = argument == "--utf8";
    options.probeUtf8 = argument == "--utf8=auto";
    options.utf8Input = argument == "--utf8=input";
    return true;
  }
  if (argument == "--help" || argument == "--version") {
    (argument == "--help" ? options.help : options.version) = true;
    return true;
  }
  // Added: a BBS may write a graphics level without colour for a caller
  // whose terminal takes ANSI (DORINFO graphics 1); --ansi overrides it.
  if (argument == "--ansi") {
    options.ansi = true;
    return true;
  }
  if (argument == "--spy" || argument == "--check") {
    (argument == "--spy" ? options.spy : options.check) = true;
    return true;
  }
  if (argument == "--identity=real" || argument == "--identity=login") {
    options.identityReal = argument == "--identity=real";
    return true;
  }
  if (argument.starts_with("--identity=")) {
    errors.push_back("Bad identity in " + std::string(argument) + " (use --identity=login or --identity=real)");
    return true;
  }
  if (argument == "--console=terminal") {
    options.sysopWatch = SysopWatch::kTerminal;
    return true;
  }
  // The prefix has no "=", so a bare "--console" gets this message too instead of passing as
  // unknown.
  if (argument.starts_with("--console")) {
    errors.push_back("Bad console in " + std::string(argument) + " (use --console=terminal)");
    return true;
  }
  if (argument.starts_with(kIdleOption)) {
    std::string_view value = argument.substr(kIdleOption.size());
    // Digits only, so a sign or a blank is refused, and at most seven of them, so std::stol can
    // neither throw nor overflow. The -1 for anything else fails the range test below; "0" passes
    // it.
    const bool digits = !value.empty() && value.size() <= 7 && value.find_first_not_of("0123456789") == std::string_view::npos;
    const long seconds = digits ? std::stol(std::string(value)) : -1;
    if (seconds < 0 || seconds > kMostIdleSeconds)
      errors.push_back("Bad number of seconds in " + std::string(argument));
    else
      options.idleSeconds = static_cast<int>(seconds);
    return true;
  }
  if (argument.starts_with(kConnectOption)) {
    std::string_view value = argument.substr(kConnectOption.size());
    if (value.empty())
      errors.push_back("Missing text in " + std::string(argument));
    else
      options.connect = std::string(value);
    return true;
  }
  for (const PathOptionName& option : kPathOptions) {
    if (!argument.starts_with(option.prefix)) continue;
    std::string_view value = argument.substr(option.prefix.size());
    // A NUL inside would cut the path short wherever it is passed on as a C string.
    if (value.empty() || value.find('\0') != std::string_view::npos)
      errors.push_back("Missing path in " + std::string(argument));
    else
      options.*option.field = std::filesystem::path(std::string(value));
    return true;
  }
  // Not an option of this table or the tests above: parseCommandLine then tries "--line=" before
  // it reports the word as unknown.
  return false;
}

void anchorDoorPaths(DoorOptions& options, const std::filesystem::path& startDirectory) {
  for (const PathOptionName& option : kPathOptions) {
    std::optional<std::filesystem::path>& path = options.*option.field;
    // From /bbs, "--game=realm" becomes /bbs/realm, while an absolute path or an option not given
    // stays as it is.
    if (path && path->is_relative()) path = startDirectory / *path;
  }
}

std::optional<std::string> enterGameDirectory(const DoorOptions& options) {
  if (!options.gameDirectory) return std::nullopt;
  std::error_code error;
  // With the error_code given, a failure comes back as text for the caller instead of an
  // exception.
  std::filesystem::current_path(*options.gameDirectory, error);
  if (error) return "Can't enter the game directory " + options.gameDirectory->string() + ": " + error.message();
  return std::nullopt;
}

}  // namespace realm
