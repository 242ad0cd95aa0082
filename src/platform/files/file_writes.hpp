#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

// The calls that change files and directories, each reporting a failure as
// the run-time error. Those a commit makes go through fileSystem().

namespace realm {

// pwrite(2) at `offset` (through fileSystem()) until all of `bytes` is
// written; false with *error set when a write fails.
bool writeAllBytesAt(int fd, long long offset, std::span<const std::uint8_t> bytes, int* error);

// A file made anew for a replacement: whatever has its name (a leftover of
// a run cut off, a symlink, a FIFO) is removed and the file is created with
// O_CREAT|O_EXCL|O_NOFOLLOW, so nothing planted there is ever followed or
// written through. Failures are RuntimeError(errno, reportName). Until
// finish(), the destructor removes it.
class NewFile {
 public:
  // The new file takes the permissions of `modeOf` when that is a regular
  // file, and its owner and group where this account may give them, so a
  // game directory shared by several accounts, or kept by root for the
  // door's account, stays writable; without one, the owner and group of
  // its directory (takeDirectoryOwner) and `createMode` less the umask: a
  // file for a secret is made private from its first instant (0600), so
  // no other account can open it before its bytes are written.
  NewFile(std::filesystem::path path, std::string reportName, const std::filesystem::path& modeOf = {},
          mode_t createMode = 0644);
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  void append(std::span<const std::uint8_t> bytes);
  // Flushes the file to disk and closes it.
  void finish();
  // Removes the file, whether finished or not; nothing more is reported.
  void discard() noexcept;

  const std::filesystem::path& path() const { return path_; }
  long long size() const { return size_; }
  // CRC-32 of the bytes appended.
  std::uint32_t checksum() const { return checksum_; }

 private:
  std::filesystem::path path_;
  std::string reportName_;
  int fd_ = -1;
  long long size_ = 0;
  std::uint32_t checksum_ = 0;
  bool finished_ = false;
};

// Flushes a directory's entries (new, renamed and removed files) to disk.
void syncDirectory(const std::filesystem::path& directory, const std::string& reportName);
// rename(2), replacing `to` (a symlink there is replaced, not followed).
void renameEntry(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& reportName);
// unlink(2); a missing file is no error.
void removeEntryIfPresent(const std::filesystem::path& path, const std::string& reportName);

// A new file made with O_CREAT|O_EXCL|O_NOFOLLOW, for writing, with its
// directory's owner and group: its descriptor (the caller closes it).
int createFile(const std::filesystem::path& path, const std::string& reportName);
// fdatasync(2): the file's bytes and size reach the disk.
void syncFileData(int fd, const std::string& reportName);
// ftruncate(2).
void setFileSize(int fd, long long size, const std::string& reportName);
// Sets aside the disk space for `length` bytes from `offset` without
// changing the file's size (fallocate(2) with FALLOC_FL_KEEP_SIZE), so a
// write there later cannot find the disk full.
void reserveSpace(int fd, long long offset, long long length, const std::string& reportName);

// What a name in a directory holds, without following a symlink.
struct EntryStatus {
  bool exists = false;
  bool regular = false;
  long long size = 0;
};
EntryStatus entryStatus(const std::filesystem::path& path, const std::string& reportName);

// The whole of a small regular file (not followed when it is a symlink),
// or nothing when there is no regular file of that name; a file longer than
// `limit` bytes is refused: RuntimeError(kShortRead, reportName). (The door's
// start-up files are cut at their limit instead: readSmallFileCut.)
std::optional<std::string> readSmallFileWhole(const std::filesystem::path& path, std::size_t limit,
                                           const std::string& reportName);

}  // namespace realm
