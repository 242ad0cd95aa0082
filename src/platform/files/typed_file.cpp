#include "platform/files/typed_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/signals/hangup_signal.hpp"
#include "platform/files/game_file_size.hpp"
#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

namespace {

std::string baseName(const std::filesystem::path& path) { return path.filename().string(); }

// Game files are never reached through a symlink or a hard link: one in a
// game file's place is no game file, like a FIFO.
int openGameFile(const std::filesystem::path& path, int flags) {
  const int fd = openOwnFile(path, flags);
  if (fd < 0 && (errno == ELOOP || errno == EMLINK)) errno = ENOENT;
  return fd;
}

}  // namespace

TypedFile TypedFile::openExisting(const std::filesystem::path& path, std::size_t recordSize) {
  std::optional<TypedFile> file = openIfPresent(path, recordSize);
  if (!file) throw RuntimeError(ENOENT, baseName(path));
  return std::move(*file);
}

std::optional<TypedFile> TypedFile::openIfPresent(const std::filesystem::path& path, std::size_t recordSize) {
  // Anything but a regular file is a missing file: a FIFO or a device in a
  // game file's place would stop the first read or seek with error 29, or
  // have a device's bytes read as records. Neither a symlink nor a hard link
  // is a game file either, so no write (the news, MESSAGES.RLM, the papers)
  // can reach a file outside the game directory.
  int fd = openGameFile(path, O_RDWR);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw RuntimeError(errno, baseName(path));
  }
  TypedFile file(fd, baseName(path), recordSize);
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw RuntimeError(errno, file.name_);
  // Larger than any game file can grow (a sparse file, say): damaged.
  if (info.st_size > kLargestGameFile) throw RuntimeError(kShortRead, file.name_);
  return file;
}

TypedFile TypedFile::create(const std::filesystem::path& path, std::size_t recordSize) {
  int fd = openGameFile(path, O_RDWR | O_CREAT | O_TRUNC);
  if (fd < 0) throw RuntimeError(errno, baseName(path));
  return TypedFile(fd, baseName(path), recordSize);
}

TypedFile::TypedFile(TypedFile&& other) noexcept
    : fd_(other.fd_), name_(std::move(other.name_)), recordSize_(other.recordSize_) {
  other.fd_ = -1;
}

TypedFile& TypedFile::operator=(TypedFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    recordSize_ = other.recordSize_;
    other.fd_ = -1;
  }
  return *this;
}

TypedFile::~TypedFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string TypedFile::where(long index) const {
  return name_ + " record " + std::to_string(index + 1);
}

long TypedFile::recordCount() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw RuntimeError(errno, name_);
  return static_cast<long>(static_cast<std::size_t>(info.st_size) / recordSize_);
}

void TypedFile::read(long index, std::span<std::uint8_t> record) const {
  // A span of several records reads them all in one go.
  std::size_t done = 0;
  off_t offset = static_cast<off_t>(index) * static_cast<off_t>(recordSize_);
  while (done < record.size()) {
    ssize_t got = ::pread(fd_, record.data() + done, record.size() - done,
                          offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw RuntimeError(errno, where(index));
    }
    if (got == 0) throw RuntimeError(kShortRead, where(index));
    done += static_cast<std::size_t>(got);
  }
}

void TypedFile::scanBlocks(const std::function<bool(long, std::span<const std::uint8_t>)>& visit, long from,
                           const std::function<void()>& beforeBlock) const {
  constexpr long kBlockRecords = 256;
  long count = recordCount();
  from = std::clamp(from, 0L, count);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min(kBlockRecords, count - from)) * recordSize_);
  for (long first = from; first < count; first += kBlockRecords) {
    long inBlock = std::min(kBlockRecords, count - first);
    std::span<std::uint8_t> bytes(block.data(), static_cast<std::size_t>(inBlock) * recordSize_);
    if (beforeBlock) beforeBlock();
    read(first, bytes);
    if (!visit(first, bytes)) return;
  }
}

void TypedFile::scan(const std::function<bool(long, std::span<const std::uint8_t>)>& visit, long from,
                     const std::function<void()>& beforeBlock) const {
  bool going = true;
  scanBlocks([&](long first, std::span<const std::uint8_t> bytes) {
    const long inBlock = static_cast<long>(bytes.size() / recordSize_);
    for (long i = 0; i < inBlock && going; ++i)
      going = visit(first + i, bytes.subspan(static_cast<std::size_t>(i) * recordSize_, recordSize_));
    return going;
  }, from, beforeBlock);
}

void TypedFile::write(long index, std::span<const std::uint8_t> record) {
  const FileWriteSection writing;
  const long long offset = static_cast<long long>(index) * static_cast<long long>(recordSize_);
  if (offset + static_cast<long long>(record.size()) > kLargestGameFile) throw RuntimeError(EFBIG, where(index));
  int error = 0;
  if (!writeAllBytesAt(fd_, offset, record, &error)) throw RuntimeError(error, where(index));
}

void TypedFile::close() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw RuntimeError(errno, name_);
}

std::vector<std::vector<std::uint8_t>> readAllRecords(const std::filesystem::path& path,
                                                      std::size_t recordSize) {
  TypedFile file = TypedFile::openExisting(path, recordSize);
  auto count = static_cast<std::size_t>(file.recordCount());
  std::vector<std::uint8_t> bytes(count * recordSize);
  if (count > 0) file.read(0, bytes);
  file.close();
  std::vector<std::vector<std::uint8_t>> records;
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto first = bytes.begin() + static_cast<std::ptrdiff_t>(i * recordSize);
    records.emplace_back(first, first + static_cast<std::ptrdiff_t>(recordSize));
  }
  return records;
}

void replaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::path temporary = path;
  temporary += ".new";
  std::string name = baseName(path);
  const FileWriteSection writing;
  // A temporary file left by an earlier run is removed and the new one made
  // afresh, so a FIFO or a symlink of that name can neither hold the door in
  // open() nor send the bytes elsewhere.
  NewFile file(temporary, name, path);
  file.append(bytes);
  file.finish();
  try {
    renameEntry(temporary, path, name);
  } catch (const RuntimeError&) {
    file.discard();
    throw;
  }
  syncDirectory(path.parent_path(), name);
}

void removeFileIfPresent(const std::filesystem::path& path) { removeEntryIfPresent(path, baseName(path)); }

void renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  renameEntry(from, to, baseName(from));
}

}  // namespace realm
