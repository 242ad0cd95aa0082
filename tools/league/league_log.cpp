#include "league/league_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <iostream>

#include "text/log_text.hpp"
#include "platform/files/regular_file.hpp"

namespace realm::league {

void errorLine(const std::string& text) { std::cerr << "realmholds-league: " << printableLogText(text) << "\n"; }

void LeagueLog::line(const std::string& text) const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  // File names from the inbound are the senders' choice: a line break or
  // an escape in one never makes a line of its own or reaches a terminal.
  const std::string shown = printableLogText(text);
  const std::string out = std::string(stamp) + " " + shown + "\n";
  std::cerr << "realmholds-league: " << shown << "\n";
  // Made anew, it takes its directory's owner, as every file made does.
  const int fd = openRegularFile(file_, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW);
  if (fd < 0) return;
  const ssize_t written = ::write(fd, out.data(), out.size());
  (void)written;
  ::close(fd);
}

}  // namespace realm::league
