/*
 * Keeps a file of fixed-size slots in the game directory, one for each visit, and tells who is
 * present by locks rather than by the bytes. A visit locks a free slot, writes itself there and
 * holds the lock until it leaves or its descriptor closes, so a killed process vanishes from the
 * board without any cleanup. Readers probe each slot's lock and ignore the bytes of those not
 * held. A time in the slot marks a visit as waiting, which lets the visits settle who came first.
 */
#include "platform/files/presence_board.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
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

// A slot: node (4 bytes), nation (4), waiting since (8: the machine's
// monotonic clock in nanoseconds, 0 when not waiting), the ruler's length
// (1) and characters.
constexpr std::size_t kSlotBytes = 64;
constexpr std::size_t kWaitingAt = 8;
constexpr std::size_t kRulerAt = 16;
// One byte goes to the length, which leaves 64 - 16 - 1 = 47 characters.
constexpr std::size_t kLongestRuler = kSlotBytes - kRulerAt - 1;
using SlotBytes = std::array<std::uint8_t, kSlotBytes>;

off_t slotOffset(int slot) { return static_cast<off_t>(slot) * static_cast<off_t>(kSlotBytes); }

// An open file description's lock: it conflicts with every other open of
// the file, in this process too, and goes with the last descriptor of it.
bool slotLock(int fd, int slot, short type, int command) {
  // The zeroed l_pid matters: the F_OFD commands refuse any other value.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = slotOffset(slot);
  lock.l_len = static_cast<off_t>(kSlotBytes);
  if (::fcntl(fd, command, &lock) != 0) {
    if (errno == EAGAIN || errno == EACCES) return false;
    throw RuntimeError(errno, kPresenceFile);
  }
  // Setting a lock has succeeded by now. A query instead overwrites l_type, with F_UNLCK when
  // nothing conflicts, so true then means that the slot is held.
  return command != F_OFD_GETLK || lock.l_type != F_UNLCK;
}

// A lock taken through `fd` itself does not conflict and is not reported, so this never shows the
// board's own slot.
bool slotHeldElsewhere(int fd, int slot) { return slotLock(fd, slot, F_WRLCK, F_OFD_GETLK); }

// Lowest byte first whatever the machine: 258 in four bytes is 2, 1, 0, 0.
void putWord(SlotBytes& bytes, std::size_t at, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t getWord(const SlotBytes& bytes, std::size_t at, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
  return value;
}

int slotCount(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw RuntimeError(errno, kPresenceFile);
  // A partial slot at the end is not counted: 130 bytes hold 2 slots. The cap bounds the scan
  // however long the file is.
  return static_cast<int>(std::min<off_t>(info.st_size / static_cast<off_t>(kSlotBytes), kMostPresentVisits));
}

SlotBytes readSlot(int fd, int slot) {
  SlotBytes bytes{};
  // A short read gives an all-zero slot, which reads as not waiting and with an empty ruler.
  if (::pread(fd, bytes.data(), bytes.size(), slotOffset(slot)) != static_cast<ssize_t>(bytes.size())) return {};
  return bytes;
}

PresentVisit visitOf(const SlotBytes& bytes) {
  // The length comes from the file, so it is held to 47 to keep the copy inside the slot.
  const std::size_t length = std::min<std::size_t>(bytes[kRulerAt], kLongestRuler);
  return {static_cast<int>(getWord(bytes, 0, 4)), static_cast<int>(getWord(bytes, 4, 4)),
          std::string(bytes.begin() + kRulerAt + 1, bytes.begin() + static_cast<std::ptrdiff_t>(kRulerAt + 1 + length))};
}

void writeSlot(int fd, int slot, const PresentVisit& visit, long long waitingSince) {
  SlotBytes bytes{};
  putWord(bytes, 0, static_cast<std::uint32_t>(visit.node), 4);
  putWord(bytes, 4, static_cast<std::uint32_t>(visit.nation), 4);
  putWord(bytes, kWaitingAt, static_cast<std::uint64_t>(waitingSince), 8);
  const std::size_t length = std::min(visit.ruler.size(), kLongestRuler);
  bytes[kRulerAt] = static_cast<std::uint8_t>(length);
  std::copy_n(visit.ruler.begin(), length, bytes.begin() + kRulerAt + 1);
  int error = 0;
  if (!writeAllBytesAt(fd, slotOffset(slot), bytes, &error)) throw RuntimeError(error, kPresenceFile);
}

// The visits whose slots are held now, in slot order, but `ownSlot`.
std::vector<PresentVisit> liveVisits(int fd, int ownSlot) {
  std::vector<PresentVisit> visits;
  const int slots = slotCount(fd);
  for (int slot = 0; slot < slots; ++slot)
    if (slot != ownSlot && slotHeldElsewhere(fd, slot)) visits.push_back(visitOf(readSlot(fd, slot)));
  return visits;
}

long long monotonicNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

}  // namespace

PresenceBoard::PresenceBoard(const std::filesystem::path& gameDirectory) {
  fd_ = openOwnFile(gameDirectory / kPresenceFile, O_RDWR | O_CREAT);
  if (fd_ < 0) throw RuntimeError(errno, kPresenceFile);
}

PresenceBoard::~PresenceBoard() {
  if (fd_ >= 0) ::close(fd_);
}

std::vector<PresentVisit> PresenceBoard::others() { return liveVisits(fd_, slot_); }

bool PresenceBoard::enter(const PresentVisit& visit) {
  // Takes the lowest free slot. When one is held already the loop does not run, and the visit is
  // rewritten in place.
  for (int slot = 0; slot_ < 0 && slot < kMostPresentVisits; ++slot)
    if (slotLock(fd_, slot, F_WRLCK, F_OFD_SETLK)) slot_ = slot;
  if (slot_ < 0) return false;
  writeSlot(fd_, slot_, visit, waitingSince_);
  return true;
}

void PresenceBoard::leave() {
  if (slot_ < 0) return;
  // The bytes stay behind; without the lock no reader counts them.
  slotLock(fd_, slot_, F_UNLCK, F_OFD_SETLK);
  slot_ = -1;
}

void PresenceBoard::markWaiting(bool waiting) {
  // Marking again while waiting changes nothing, so the first time, and with it the place in line,
  // is kept.
  if (slot_ < 0 || waiting == (waitingSince_ != 0)) return;
  // At least 1, since 0 means not waiting.
  waitingSince_ = waiting ? std::max(monotonicNs(), 1LL) : 0;
  SlotBytes bytes = readSlot(fd_, slot_);
  putWord(bytes, kWaitingAt, static_cast<std::uint64_t>(waitingSince_), 8);
  int error = 0;
  // Only the eight bytes of the time are written; the rest of the slot stays as enter left it.
  if (!writeAllBytesAt(fd_, slotOffset(slot_) + static_cast<off_t>(kWaitingAt),
                       std::span<const std::uint8_t>(bytes).subspan(kWaitingAt, 8), &error))
    throw RuntimeError(error, kPresenceFile);
}

bool PresenceBoard::anotherWaitsBefore() {
  const int slots = slotCount(fd_);
  for (int slot = 0; slot < slots; ++slot) {
    if (slot == slot_) continue;
    const auto since = static_cast<long long>(getWord(readSlot(fd_, slot), kWaitingAt, 8));
    if (since == 0) continue;
    // Without a mark of its own, this visit comes after every waiting one. Equal times go to the
    // lower slot: with 500 in slots 2 and 4, slot 2 is before slot 4 and not the reverse, so two
    // visits never each yield to the other.
    const bool before = waitingSince_ == 0 || since < waitingSince_ || (since == waitingSince_ && slot < slot_);
    // Only a live visit's mark counts: a killed one's slot is free.
    if (before && slotHeldElsewhere(fd_, slot)) return true;
  }
  return false;
}

std::vector<PresentVisit> visitsPresent(const std::filesystem::path& gameDirectory) {
  // Opened without O_CREAT, so looking makes no file; a missing one means nobody is present.
  const int fd = openRegularFile(gameDirectory / kPresenceFile, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    throw RuntimeError(errno, kPresenceFile);
  }
  // No slot is -1, so none is left out: a visit this same process holds through a PresenceBoard is
  // listed too.
  std::vector<PresentVisit> visits = liveVisits(fd, -1);
  ::close(fd);
  return visits;
}

}  // namespace realm
