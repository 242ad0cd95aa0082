#include "league/fan_out.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "league/league_bundle.hpp"
#include "league/league_files.hpp"
#include "league/packet.hpp"
#include "league/packet_intake.hpp"
#include "league/spool_records.hpp"
#include "platform/files/directory_owner.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"

namespace realm::league {

namespace {

// Where a link is made before it takes a packet's name: a name no packet
// and no flow file has, one a folder, so a run cut off leaves one at most.
constexpr const char* kLinking = ".linking";

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {}, second {};
  return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 && S_ISREG(first.st_mode) &&
         S_ISREG(second.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The run-time's stop for `to`, naming it in full with the cause.
RuntimeError cannotWrite(const std::filesystem::path& to, int code) {
  return RuntimeError(code, to.filename().string())
      .withAdvice(to.string() + ": cannot be written (" + runtimeErrorCause(code) + ")");
}

// The bytes of the file `path` on disk (those the mailer wrote are not
// known to be).
void syncBytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw cannotWrite(path, errno);
  try {
    syncFileData(fd, path.string());
  } catch (const RuntimeError& error) {
    ::close(fd);
    throw cannotWrite(path, error.code());
  }
  ::close(fd);
}

// A second name `to` for `from`, replacing in one step whatever other
// file `to` was; false when the folders allow no link (another file
// system, a file of another account's under protected hard links, too many
// links). The first try is the only call when `to` is new, as most are.
bool linkWhole(const std::filesystem::path& from, const std::filesystem::path& to) {
  const auto noLink = [](int error) {
    return error == EXDEV || error == EPERM || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP;
  };
  try {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EEXIST) {
      if (noLink(errno)) return false;
      throw RuntimeError(errno, to.filename().string());
    }
    if (sameFile(from, to)) return true;
    const std::filesystem::path linking = to.parent_path() / kLinking;
    removeEntryIfPresent(linking, linking.string());
    if (::link(from.c_str(), linking.c_str()) != 0) {
      if (noLink(errno)) return false;
      throw RuntimeError(errno, to.filename().string());
    }
    renameEntry(linking, to, to.string());
  } catch (const RuntimeError& error) {
    throw cannotWrite(to, error.code());
  }
  return true;
}

// A second name `to` for `from`, where no other file has it; false when
// the folders allow no link.
bool linkNew(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  const int error = errno;
  if (error == EEXIST && sameFile(from, to)) return true;
  if (error == EXDEV || error == EPERM || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP) return false;
  throw cannotWrite(to, error);
}

// The most a bundle's file can be: the packets of a whole run.
std::size_t maxBundleBytes(const LeagueBoard& board) {
  return packetsPerRun(board.roster) * (kMaxPacketBytes + 2048);
}

}  // namespace

void FanOut::makeFolder(const std::filesystem::path& directory) {
  if (made_.contains(directory)) return;
  std::error_code ignored;
  makeDirectories(directory, ignored);  // a failure shows in the link that follows
  made_.insert(directory);
}

std::filesystem::path FanOut::keep(const std::filesystem::path& file) {
  const std::filesystem::path kept = keptDirectory(board_) / file.filename();
  makeFolder(kept.parent_path());
  if (linkWhole(file, kept)) {
    syncBytes(kept);
    changed_.insert(kept.parent_path());
  } else {
    keepCopy(board_, file.filename().string(), readLeagueFile(file, kMaxPacketBytes + 1024));
  }
  return kept;
}

std::filesystem::path FanOut::place(const std::filesystem::path& kept, const std::string& member) {
  const std::filesystem::path copy = outgoingDirectory(board_, member) / kept.filename();
  makeFolder(copy.parent_path());
  if (linkWhole(kept, copy))
    changed_.insert(copy.parent_path());
  else
    writeSpoolFile(copy, readLeagueFile(kept, kMaxPacketBytes + 1024));
  return copy;
}

unsigned long long FanOut::bundleNumber(const std::vector<std::string>& members, long long nowSeconds) const {
  unsigned long long highest = 0;
  const auto look = [&](const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      if (const std::optional<unsigned long long> number =
              bundleNumberOfName(it->path().filename().string(), board_.settings.league))
        highest = std::max(highest, *number);
  };
  look(keptDirectory(board_));
  for (const std::string& member : members) look(outgoingDirectory(board_, member));
  return std::max(highest + 1, static_cast<unsigned long long>(std::max(nowSeconds, 0LL)));
}

std::filesystem::path FanOut::keepBundle(const std::string& name, const std::string& bytes) {
  const std::filesystem::path kept = keptDirectory(board_) / name;
  makeFolder(kept.parent_path());
  try {
    NewFile file(kept, kept.filename().string());
    file.append({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    file.finish();
  } catch (const RuntimeError& error) {
    throw cannotWrite(kept, error.code());
  }
  // Its name reaches the disk with the members' own, in the run's flush.
  changed_.insert(kept.parent_path());
  return kept;
}

std::filesystem::path FanOut::placeBundle(const std::filesystem::path& kept, const std::string& member) {
  const std::filesystem::path copy = outgoingDirectory(board_, member) / kept.filename();
  makeFolder(copy.parent_path());
  if (linkNew(kept, copy)) {
    changed_.insert(copy.parent_path());
    return copy;
  }
  if (std::filesystem::exists(std::filesystem::symlink_status(copy))) throw cannotWrite(copy, EEXIST);
  writeSpoolFile(copy, readLeagueFile(kept, maxBundleBytes(board_)));
  return copy;
}

void FanOut::dropOlderBundles(const std::filesystem::path& kept) {
  const std::optional<unsigned long long> newest =
      bundleNumberOfName(kept.filename().string(), board_.settings.league);
  std::vector<std::filesystem::path> older;
  std::error_code error;
  for (std::filesystem::directory_iterator it(kept.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    const std::optional<unsigned long long> number =
        bundleNumberOfName(it->path().filename().string(), board_.settings.league);
    if (number && newest && *number < *newest) older.push_back(it->path());
  }
  for (const std::filesystem::path& path : older) std::filesystem::remove(path, error);
}

void FanOut::sweepBundles(const std::string& member, const std::set<std::string>& flowLines) {
  const std::filesystem::path folder = outgoingDirectory(board_, member);
  std::vector<std::filesystem::path> unnamed;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!isBundleFileName(it->path().filename().string(), board_.settings.league)) continue;
    if (!flowLines.contains("^" + std::filesystem::absolute(it->path()).string())) unnamed.push_back(it->path());
  }
  for (const std::filesystem::path& path : unnamed) std::filesystem::remove(path, error);
}

void FanOut::flush() {
  for (const std::filesystem::path& directory : changed_) syncDirectory(directory, directory.string());
  changed_.clear();
}

}  // namespace realm::league
