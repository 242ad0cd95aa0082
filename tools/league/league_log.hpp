#pragma once
#include <filesystem>
#include <string>

// The league program's log: each line on standard error and appended to
// league.log in the spool directory, with the date and time. Every line is
// printable text (text/log_text.hpp): file names from the inbound and
// words from packets are the senders' choice.

namespace realm::league {

// A line on standard error alone, "realmholds-league: TEXT", as printable.
void errorLine(const std::string& text);

class LeagueLog {
 public:
  explicit LeagueLog(std::filesystem::path file) : file_(std::move(file)) {}
  void line(const std::string& text) const;

 private:
  std::filesystem::path file_;
};

}  // namespace realm::league
