#pragma once
#include <filesystem>
#include <string>

// The league program's log: each line on standard error and appended to
// league.log in the spool directory, with the date and time.

namespace realm::league {

class LeagueLog {
 public:
  explicit LeagueLog(std::filesystem::path file) : file_(std::move(file)) {}
  void line(const std::string& text) const;

 private:
  std::filesystem::path file_;
};

}  // namespace realm::league
