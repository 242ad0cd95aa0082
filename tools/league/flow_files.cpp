#include "league/flow_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/files/directory_owner.hpp"
#include "platform/files/regular_file.hpp"

namespace realm::league {

namespace {

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value & 0xFFFFFFFFu);
  return text;
}

void fail(const std::filesystem::path& path, const char* what) {
  throw std::runtime_error(path.string() + ": " + what + " (" + std::strerror(errno) + ")");
}

}  // namespace

std::filesystem::path flowFilePath(const std::filesystem::path& outbound, int ownZone, const FtnAddress& to) {
  std::filesystem::path directory = outbound;
  if (to.zone != ownZone) {
    std::filesystem::path base = outbound.filename().empty() ? outbound.parent_path() : outbound;
    directory = base.parent_path() / (base.filename().string() + "." + hex(static_cast<unsigned>(to.zone), 3));
  }
  const std::string netNode = hex(static_cast<unsigned>(to.net), 4) + hex(static_cast<unsigned>(to.node), 4);
  if (to.point != 0) return directory / (netNode + ".pnt") / (hex(static_cast<unsigned>(to.point), 8) + ".flo");
  return directory / (netNode + ".flo");
}

std::filesystem::path busyFilePath(const std::filesystem::path& flowFile) {
  std::filesystem::path busy = flowFile;
  return busy.replace_extension(".bsy");
}

bool attachFile(const std::filesystem::path& outbound, int ownZone, const FtnAddress& to,
                const std::filesystem::path& file) {
  const std::filesystem::path flow = flowFilePath(outbound, ownZone, to);
  std::error_code ignored;
  // The mailer's account must be able to remove what is made here: each
  // directory and file made anew takes the outbound's owner.
  makeDirectories(flow.parent_path(), ignored);
  const std::filesystem::path busy = busyFilePath(flow);
  int busyFd = -1;
  // The mailer holds the busy file for a session's length; a few tries a
  // quarter of a second apart, then the packet waits for the next run.
  for (int attempt = 0; attempt < 20 && busyFd < 0; ++attempt) {
    busyFd = openRegularFile(busy, O_WRONLY | O_CREAT | O_EXCL);
    if (busyFd < 0 && errno != EEXIST) fail(busy, "cannot be made");
    if (busyFd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  if (busyFd < 0) return false;
  const std::string line = "^" + std::filesystem::absolute(file).string();
  bool present = false;
  bool ended = true;  // the file is empty or its last line has its end
  {
    std::ifstream existing(flow);
    std::string text;
    while (std::getline(existing, text)) {
      present = present || text == line;
      ended = !existing.eof();
    }
  }
  bool written = true;
  if (!present) {
    const int fd = openRegularFile(flow, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW);
    // A last line another program left without its end keeps its own line.
    const std::string out = (ended ? "" : "\n") + line + "\n";
    written = fd >= 0 && ::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
  }
  ::close(busyFd);
  ::unlink(busy.c_str());
  if (!written) fail(flow, "cannot be written");
  return true;
}

}  // namespace realm::league
