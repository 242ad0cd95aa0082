#include "door/start/visit_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/regular_file.hpp"

namespace realm {

namespace {

std::string oneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text;
}

std::string twoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

void nameCaller(VisitLogEntry& entry, const DoorCaller& caller) {
  entry.node = caller.nodeNumber;
  entry.caller = caller.firstName.empty() && caller.lastName.empty() ? "" : caller.firstName + " " + caller.lastName;
}

std::string visitLogLine(const VisitLogEntry& entry) {
  std::string line = std::to_string(entry.date.year) + "-" + twoDigits(entry.date.month) + "-" +
                     twoDigits(entry.date.day) + " " + twoDigits(entry.time.hour) + ":" +
                     twoDigits(entry.time.minute) + ":" + twoDigits(entry.time.second);
  line += "  node " + std::to_string(entry.node);
  line += "  " + (entry.caller.empty() ? std::string("(no caller)") : oneLine(entry.caller));
  line += entry.nation == 0 ? std::string("  no nation")
                            : "  nation " + std::to_string(entry.nation) + " " + oneLine(entry.nationName);
  line += "  " + oneLine(entry.ending);
  line += "  " + std::to_string(entry.minutes) + " min\n";
  return line;
}

bool appendVisitLog(const std::filesystem::path& gameDirectory, const VisitLogEntry& entry) {
  const std::string line = visitLogLine(entry);
  const std::filesystem::path path = gameDirectory / kVisitLogFileName;
  // Mended: the log was opened through a hard link planted in its place,
  // so its lines went to a file elsewhere; like a symlink, it is refused.
  const int fd = openOwnFile(path, O_WRONLY | O_APPEND | O_CREAT);
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    // One write of the whole line: O_APPEND keeps it whole beside another
    // door's line.
    const ssize_t n = ::write(fd, line.data(), line.size());
    if (n != static_cast<ssize_t>(line.size())) error = n < 0 ? errno : ENOSPC;
    ::close(fd);
  }
  if (error == 0) return true;
  std::cerr << "realmholds: cannot write " << kVisitLogFileName << ": " << std::strerror(error) << "\n";
  return false;
}

}  // namespace realm
