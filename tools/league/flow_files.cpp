#include "league/flow_files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/files/directory_owner.hpp"
#include "platform/files/file_system.hpp"
#include "platform/files/regular_file.hpp"

namespace realm::league {

namespace {

constexpr const char* kOwnMark = "realmholds-league";
constexpr int kRetryMs = 250;

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value & 0xFFFFFFFFu);
  return text;
}

void fail(const std::filesystem::path& path, const char* what) {
  throw std::runtime_error(path.string() + ": " + what + " (" + std::strerror(errno) + ")");
}

std::string hostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

// The first bytes of a busy file, never following a link.
std::string busyFileStart(const std::filesystem::path& busy) {
  const int fd = ::open(busy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  std::string text(160, '\0');
  const ssize_t got = ::read(fd, text.data(), text.size());
  ::close(fd);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

// A new busy file at `busy` holding `text`, or -1 with errno (EEXIST when
// one is there). Where the file system allows, it is written unnamed and
// then linked under its name, so that a run killed at any moment never
// leaves an empty one that cannot be told from the mailer's.
int createBusyFile(const std::filesystem::path& busy, const std::string& text) {
  const int unnamed = ::open(busy.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (unnamed >= 0) {
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
    if (::write(unnamed, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, busy.c_str(), AT_SYMLINK_FOLLOW) == 0)
    {
      takeDirectoryOwner(unnamed, busy.parent_path());
      return unnamed;
    }
    const int error = errno;
    ::close(unnamed);
    errno = error;
    if (error == EEXIST) return -1;
  }
  // No unnamed files here (or no /proc): made by name, then written.
  const int fd = openRegularFile(busy, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) return -1;
  const ssize_t written = ::write(fd, text.data(), text.size());
  (void)written;  // an empty busy file still holds the node
  return fd;
}

}  // namespace

std::filesystem::path flowFilePath(const std::filesystem::path& outbound, int ownZone, const FtnAddress& to) {
  std::filesystem::path directory = outbound;
  if (to.zone != ownZone) {
    // A trailing slash leaves the filename empty: "/spool/out/" is first taken back to
    // "/spool/out", so zone 2 gives "/spool/out.002" beside it.
    std::filesystem::path base = outbound.filename().empty() ? outbound.parent_path() : outbound;
    directory = base.parent_path() / (base.filename().string() + "." + hex(static_cast<unsigned>(to.zone), 3));
  }
  const std::string netNode = hex(static_cast<unsigned>(to.net), 4) + hex(static_cast<unsigned>(to.node), 4);
  // Net 280, node 5, point 1 gives "01180005.pnt/00000001.flo".
  if (to.point != 0) return directory / (netNode + ".pnt") / (hex(static_cast<unsigned>(to.point), 8) + ".flo");
  return directory / (netNode + ".flo");
}

std::filesystem::path busyFilePath(const std::filesystem::path& flowFile) {
  std::filesystem::path busy = flowFile;
  return busy.replace_extension(".bsy");
}

std::string busyFileText(long long pid, const std::string& host) {
  return std::to_string(pid) + " " + kOwnMark + " " + host + "\n";
}

bool isOwnDeadBusyFile(const std::string& text, const std::string& host) {
  std::istringstream words(text);
  std::string pidText, mark, itsHost, more;
  if (!(words >> pidText >> mark >> itsHost) || (words >> more)) return false;
  if (mark != kOwnMark || itsHost != host) return false;
  long long pid = 0;
  const auto [end, error] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
  if (error != std::errc() || end != pidText.data() + pidText.size() || pid <= 1 || pid > 0x7FFFFFFF) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

Outbound::Outbound(std::filesystem::path directory, int ownZone, BusyRules rules, Clock& clock, const LeagueLog& log)
    : directory_(directory.lexically_normal()), ownZone_(ownZone), rules_(rules), clock_(clock), log_(log), host_(hostName()) {}

bool Outbound::removeWhenStale(const std::filesystem::path& busy) {
  struct stat status {};
  if (::lstat(busy.c_str(), &status) != 0) return errno == ENOENT;  // gone meanwhile: free again
  std::string why;
  const long long age = rules_.nowSeconds - static_cast<long long>(status.st_mtime);
  if (age > rules_.staleSeconds)
    why = "older than " + std::to_string(rules_.staleSeconds) + " seconds";
  else if (const std::string text = S_ISREG(status.st_mode) ? busyFileStart(busy) : ""; isOwnDeadBusyFile(text, host_))
    why = "left by realmholds-league's process " + text.substr(0, text.find(' ')) + ", which is gone";
  if (why.empty()) return false;
  if (::unlink(busy.c_str()) != 0 && errno != ENOENT) return false;
  log_.line("removed the stale busy file " + busy.string() + ": " + why);
  return true;
}

int Outbound::takeBusyFile(const FtnAddress& to, const std::filesystem::path& busy) {
  int& waited = waitedMs_[to.text()];
  const int limitMs = rules_.waitSeconds * 1000;
  // A stale file is removed and the take tried again; a live one is waited
  // on once a run, up to the limit, the mailer holding it a session long.
  for (int staleRemoved = 0;;) {
    const int fd = createBusyFile(busy, busyFileText(::getpid(), host_));
    if (fd >= 0) return fd;
    if (errno != EEXIST) fail(busy, "cannot be made");
    if (staleRemoved < 3 && removeWhenStale(busy)) {
      ++staleRemoved;
      continue;
    }
    if (waited >= limitMs) return -1;
    clock_.delay(kRetryMs);
    waited += kRetryMs;
  }
}

bool Outbound::attach(const FtnAddress& to, const std::vector<std::filesystem::path>& files,
                      const HeldFlowFile& whileHeld) {
  for (const FtnAddress& node : busy_)
    if (node == to) return false;
  std::error_code error;
  if (!std::filesystem::is_directory(directory_, error)) {
    errno = ENOENT;
    fail(directory_, "the outbound is missing; LEAGUE.CFG's outbound names no directory");
  }
  const std::filesystem::path flow = flowFilePath(directory_, ownZone_, to);
  makeDirectories(flow.parent_path(), error);  // another zone's or a point's folder, the outbound's owner's
  const std::filesystem::path busy = busyFilePath(flow);
  const int busyFd = takeBusyFile(to, busy);
  if (busyFd < 0) {
    busy_.push_back(to);
    log_.line("the flow file for " + to.text() + " stayed busy (" + busy.string() + "); its files wait for the next run");
    return false;
  }
  std::set<std::string> present;
  bool ended = true;  // the file is empty or its last line has its end
  {
    std::ifstream existing(flow);
    std::string text;
    while (std::getline(existing, text)) {
      present.insert(text);
      ended = !existing.eof();
    }
  }
  std::string out;
  for (const std::filesystem::path& file : files) {
    const std::string line = "^" + std::filesystem::absolute(file).string();
    if (present.insert(line).second) out += line + "\n";
  }
  bool written = true;
  if (!out.empty()) {
    const int fd = openRegularFile(flow, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW);
    // A last line another program left without its end keeps its own line.
    if (!ended) out.insert(out.begin(), '\n');
    written = fd >= 0 && ::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size()) && fileSystem().fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
  }
  if (written && whileHeld) {
    try {
      whileHeld(present);
    } catch (...) {
      ::close(busyFd);
      ::unlink(busy.c_str());
      throw;
    }
  }
  ::close(busyFd);
  ::unlink(busy.c_str());
  if (!written) fail(flow, "cannot be written");
  return true;
}

}  // namespace realm::league
