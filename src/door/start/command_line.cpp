#include "door/start/command_line.hpp"

#include <algorithm>
#include <array>

#include "door/common/door_text.hpp"
#include "text/number_format.hpp"

namespace realm {

namespace {

constexpr std::array<std::string_view, 12> kMaintenanceWords{
    "/M", "/LIST", "/SCAN", "/DUMP", "/SIZEGRAPH", "/UTILGRAPH", "/POLL", "/SEND", "/GET", "/REQLIST", "/ATTACHLIST", "/HELP",
};

constexpr std::string_view kLineOption = "--line=";

// A path with a ".." part may climb out of /dev to a plain file.
bool climbsOut(std::string_view path) {
  // Compares whole parts between slashes: /dev/../x gives an empty part, dev and then .., which
  // matches, while /dev/a..b passes. After the last part start goes past the size, which ends the
  // loop.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool isMaintenanceWord(std::string_view parameter) {
  std::string upper = upperCase(parameter);
  for (std::string_view word : kMaintenanceWords)
    if (upper == word) return true;
  return false;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  // The options come first. From the first parameter on, every word is a
  // parameter: a BBS fills parameters from the caller (a QuickBBS name), and
  // "--bulletins=DIR" as a caller's name must stay a name. "--" ends the
  // options itself, for a first parameter that begins with "-".
  bool parametersBegun = false;
  for (const std::string& argument : arguments) {
    if (parametersBegun) {
      result.parameters.push_back(argument);
      continue;
    }
    if (argument == "--") {
      parametersBegun = true;
      continue;
    }
    if (!argument.starts_with("--")) {
      // -h and -? ask for the usage in the first parameter's place.
      if (argument == "-h" || argument == "-?") {
        result.options.help = true;
        continue;
      }
      parametersBegun = true;
      result.parameters.push_back(argument);
      continue;
    }
    if (takeDoorOption(argument, result.options, result.errors)) continue;
    if (!argument.starts_with(kLineOption)) {
      result.errors.push_back("Unknown option " + argument);
      continue;
    }
    std::string_view value = std::string_view(argument).substr(kLineOption.size());
    if (value.starts_with("fd:")) {
      std::string_view number = value.substr(3);
      long fd = textValue(number, 0, 1 << 20);
      if (number.empty() || number[0] < '0' || number[0] > '9' || (fd == 0 && number != "0")) {
        result.errors.push_back("Bad line descriptor in " + argument);
        continue;
      }
      result.line = LineChoice{LineChoice::Kind::kDescriptor, static_cast<int>(fd), {}};
    } else if (value.starts_with("/dev/") && value.size() > 5 && !climbsOut(value)) {
      result.line = LineChoice{LineChoice::Kind::kDevice, -1, std::string(value)};
    } else {
      result.errors.push_back("Bad line in " + argument + " (use --line=fd:N or --line=/dev/NAME)");
    }
  }
  return result;
}

StartMode startMode(const std::vector<std::string>& parameters) {
  if (parameters.empty()) return StartMode::kDropFile;
  const std::string& first = parameters[0];
  if (first == "/C" || first == "/c") return StartMode::kSetup;
  if (first == "/L" || first == "/l") return StartMode::kLocal;
  if (isMaintenanceWord(first)) return StartMode::kMaintenance;
  return StartMode::kDropFile;
}

}  // namespace realm
