#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files/file_writes.hpp"

// Typed files of fixed-size records: stands in for DOS's typed-file
// services (open, create, seek, read, write, size). Every failure throws
// RuntimeError naming the file and the record. No file grows past
// kLargestGameFile (platform/files/game_file_size.hpp), and one found
// larger is damaged.

namespace realm {

class TypedFile {
 public:
  // Opens an existing file for reading and writing. A name that holds no
  // regular file (a FIFO, a device, a symlink, which is never followed) is
  // a missing file: RuntimeError 2. A file larger than kLargestGameFile is
  // RuntimeError(kShortRead, its name): reading it through would hold the
  // game for minutes.
  static TypedFile openExisting(const std::filesystem::path& path, std::size_t recordSize);
  // The same, but nothing when the file is missing (or no regular file).
  static std::optional<TypedFile> openIfPresent(const std::filesystem::path& path, std::size_t recordSize);
  // Creates the file, or truncates it when it exists (a symlink in its
  // place is not followed: RuntimeError 2).
  static TypedFile create(const std::filesystem::path& path, std::size_t recordSize);

  TypedFile(TypedFile&& other) noexcept;
  TypedFile& operator=(TypedFile&& other) noexcept;
  TypedFile(const TypedFile&) = delete;
  TypedFile& operator=(const TypedFile&) = delete;
  ~TypedFile();

  // Number of whole records in the file.
  long recordCount() const;
  // Reads record `index` (0-based), or as many records from it as the span
  // holds; a record past the end is a short read.
  void read(long index, std::span<std::uint8_t> record) const;
  // Calls visit(index, record) for every record in file order from record
  // `from` on, reading a block of records at a time; stops early when visit
  // returns false. `beforeBlock`, when set, is called before each block is
  // read: it may end the scan by throwing (a caller who has hung up).
  void scan(const std::function<bool(long, std::span<const std::uint8_t>)>& visit, long from = 0,
            const std::function<void()>& beforeBlock = {}) const;
  // Calls visit(first, records) with the records of the file a block at a
  // time, in file order, from record `from` on; `first` is the index of the
  // block's first record. Stops early when visit returns false; calls
  // `beforeBlock` as scan does.
  void scanBlocks(const std::function<bool(long, std::span<const std::uint8_t>)>& visit, long from = 0,
                  const std::function<void()>& beforeBlock = {}) const;
  // Writes record `index` (0-based); index == recordCount() appends. A
  // record that would end past kLargestGameFile is RuntimeError 27 (EFBIG).
  void write(long index, std::span<const std::uint8_t> record);
  void append(std::span<const std::uint8_t> record) { write(recordCount(), record); }
  // Closes the file, reporting a failed close as a write failure.
  void close();

 private:
  TypedFile(int fd, std::string name, std::size_t recordSize)
      : fd_(fd), name_(std::move(name)), recordSize_(recordSize) {}
  std::string where(long index) const;

  int fd_ = -1;
  std::string name_;
  std::size_t recordSize_ = 0;
};

// Reads every record of an existing file.
std::vector<std::vector<std::uint8_t>> readAllRecords(const std::filesystem::path& path,
                                                      std::size_t recordSize);

// Replaces the whole file at `path` with `bytes`: writes a temporary file in
// the same directory, flushes it to disk and renames it over the old one, so
// a crash or a full disk never leaves a torn file. For one file alone; the
// game files change together through a DirectoryCommit.
void replaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Deletes a file; a missing file is no error.
void removeFileIfPresent(const std::filesystem::path& path);
// Renames a file, stopping with the run-time report on failure.
void renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace realm
