#pragma once
// The report of "realmholds --check" with its wrapped lines joined again:
// each line that goes on under the text above it (it starts with a blank)
// is put back after that line with one blank, so a test can look for a
// line of the report whole, wherever it was broken. A terminal's CR LF
// line ends come back as LF.

#include <string>
#include <string_view>

namespace realm::testing {

inline std::string joinedCheckReport(std::string_view report) {
  std::string joined;
  while (!report.empty()) {
    const std::size_t end = report.find('\n');
    std::string_view line = report.substr(0, end);
    report.remove_prefix(end == std::string_view::npos ? report.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);  // a terminal's line end
    if (line.starts_with(' ') && !joined.empty()) {
      joined.back() = ' ';  // the line end before it
      line.remove_prefix(line.find_first_not_of(' ') == std::string_view::npos ? line.size()
                                                                                : line.find_first_not_of(' '));
    }
    joined += line;
    joined += '\n';
  }
  return joined;
}

}  // namespace realm::testing
