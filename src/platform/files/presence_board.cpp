#include "platform/files/presence_board.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/files/file_writes.hpp"
#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

namespace {

constexpr std::size_t kSlotBytes = 64;
constexpr std::size_t kLongestRuler = kSlotBytes - 9;

// An open file description's lock: it conflicts with every other open of
// the file, in this process too, and goes with the last descriptor of it.
bool slotLock(int fd, int slot, short type, int command) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(slot) * static_cast<off_t>(kSlotBytes);
  lock.l_len = static_cast<off_t>(kSlotBytes);
  if (::fcntl(fd, command, &lock) != 0) {
    if (errno == EAGAIN || errno == EACCES) return false;
    throw RuntimeError(errno, kPresenceFile);
  }
  return command != F_OFD_GETLK || lock.l_type != F_UNLCK;
}

// The turn is a lock on the byte after the last slot, which no slot's
// lock reaches.
constexpr int kTurnSlot = kMostPresentVisits;

bool turnLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(kTurnSlot) * static_cast<off_t>(kSlotBytes);
  lock.l_len = 1;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  if (errno == EAGAIN || errno == EACCES) return false;
  throw RuntimeError(errno, kPresenceFile);
}

bool slotHeldElsewhere(int fd, int slot) { return slotLock(fd, slot, F_WRLCK, F_OFD_GETLK); }

void putInt(std::array<std::uint8_t, kSlotBytes>& bytes, std::size_t at, int value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

int getInt(const std::array<std::uint8_t, kSlotBytes>& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<int>(v);
}

int slotCount(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw RuntimeError(errno, kPresenceFile);
  return static_cast<int>(std::min<off_t>(info.st_size / static_cast<off_t>(kSlotBytes), kMostPresentVisits));
}

PresentVisit readSlot(int fd, int slot) {
  std::array<std::uint8_t, kSlotBytes> bytes{};
  const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(slot) * kSlotBytes);
  if (got != static_cast<ssize_t>(bytes.size())) return {};
  const std::size_t length = std::min<std::size_t>(bytes[8], kLongestRuler);
  return {getInt(bytes, 0), getInt(bytes, 4), std::string(bytes.begin() + 9, bytes.begin() + 9 + length)};
}

void writeSlot(int fd, int slot, const PresentVisit& visit) {
  std::array<std::uint8_t, kSlotBytes> bytes{};
  putInt(bytes, 0, visit.node);
  putInt(bytes, 4, visit.nation);
  const std::size_t length = std::min(visit.ruler.size(), kLongestRuler);
  bytes[8] = static_cast<std::uint8_t>(length);
  std::copy_n(visit.ruler.begin(), length, bytes.begin() + 9);
  int error = 0;
  if (!writeAllBytesAt(fd, static_cast<long long>(slot) * kSlotBytes, bytes, &error))
    throw RuntimeError(error, kPresenceFile);
}

}  // namespace

PresenceBoard::PresenceBoard(const std::filesystem::path& gameDirectory) {
  fd_ = openOwnFile(gameDirectory / kPresenceFile, O_RDWR | O_CREAT);
  if (fd_ < 0) throw RuntimeError(errno, kPresenceFile);
}

PresenceBoard::~PresenceBoard() {
  if (fd_ >= 0) ::close(fd_);
}

std::vector<PresentVisit> PresenceBoard::others() {
  std::vector<PresentVisit> visits;
  const int slots = slotCount(fd_);
  for (int slot = 0; slot < slots; ++slot)
    if (slot != slot_ && slotHeldElsewhere(fd_, slot)) visits.push_back(readSlot(fd_, slot));
  return visits;
}

bool PresenceBoard::takeTurn() { return turnLock(fd_, F_WRLCK); }

void PresenceBoard::giveUpTurn() { turnLock(fd_, F_UNLCK); }

bool PresenceBoard::enter(const PresentVisit& visit) {
  for (int slot = 0; slot_ < 0 && slot < kMostPresentVisits; ++slot)
    if (slotLock(fd_, slot, F_WRLCK, F_OFD_SETLK)) slot_ = slot;
  if (slot_ < 0) return false;
  writeSlot(fd_, slot_, visit);
  return true;
}

void PresenceBoard::leave() {
  if (slot_ < 0) return;
  slotLock(fd_, slot_, F_UNLCK, F_OFD_SETLK);
  slot_ = -1;
}

std::vector<PresentVisit> visitsPresent(const std::filesystem::path& gameDirectory) {
  const int fd = openRegularFile(gameDirectory / kPresenceFile, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    throw RuntimeError(errno, kPresenceFile);
  }
  std::vector<PresentVisit> visits;
  const int slots = slotCount(fd);
  for (int slot = 0; slot < slots; ++slot)
    if (slotHeldElsewhere(fd, slot)) visits.push_back(readSlot(fd, slot));
  ::close(fd);
  return visits;
}

}  // namespace realm
