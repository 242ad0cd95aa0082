/*
 * Packs named byte strings into one zip archive in memory and unpacks such an archive from a file
 * under size limits. The writer streams libarchive's output into a string through a callback, and
 * a failure throws. The reader walks the file entry by entry and returns the whole list or one
 * reason for refusal, never part of a list. Bundle names are made and read back here too, the
 * number being taken from a name only after the name check has passed. Small owning types release
 * the libarchive handles and the descriptor on every return or throw.
 */
#include "league/league_bundle.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace realm::league {

namespace {

constexpr std::size_t kHexDigits = 8;

struct ArchiveReadFree {
  void operator()(archive* handle) const { archive_read_free(handle); }
};
struct ArchiveWriteFree {
  void operator()(archive* handle) const { archive_write_free(handle); }
};
struct EntryFree {
  void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

// A descriptor closed when it goes.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string archiveError(archive* handle) {
  const char* text = archive_error_string(handle);
  return text ? text : "unreadable";
}

// libarchive reads the returned count as the bytes taken, so the full size must be given back; a
// negative value would mean failure.
la_ssize_t appendTo(archive*, void* out, const void* bytes, size_t size) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
  return static_cast<la_ssize_t>(size);
}

}  // namespace

// Only the low 32 bits go into the name, which keeps it at exactly eight digits: 255 in the league
// ABC gives ABC_000000ff.rlb.
std::string bundleFileName(const std::string& league, unsigned long long number) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%08llx", number & 0xFFFFFFFFULL);
  return league + "_" + digits + kBundleExtension;
}

bool isBundleFileName(std::string_view name, const std::string& league) {
  const std::string_view extension = kBundleExtension;
  // The exact length comes first because the indexing and the substr below rely on it. For the
  // league ABC it is 3 + 1 + 8 + 4 = 16. Upper-case digits are refused, since bundleFileName
  // writes lower case.
  if (name.size() != league.size() + 1 + kHexDigits + extension.size()) return false;
  if (!name.starts_with(league) || name[league.size()] != '_' || !name.ends_with(extension)) return false;
  for (const char c : name.substr(league.size() + 1, kHexDigits))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::optional<unsigned long long> bundleNumberOfName(std::string_view name, const std::string& league) {
  if (!isBundleFileName(name, league)) return std::nullopt;
  // Each digit shifts the sum by one hex place: 0000001a runs through 1 to 1 * 16 + 10 = 26.
  unsigned long long number = 0;
  for (const char c : name.substr(league.size() + 1, kHexDigits))
    number = number * 16 + static_cast<unsigned long long>(c <= '9' ? c - '0' : c - 'a' + 10);
  return number;
}

std::string bundleBytes(const std::vector<BundleEntry>& entries, long long timeSeconds) {
  std::string out;
  const std::unique_ptr<archive, ArchiveWriteFree> writer(archive_write_new());
  const auto check = [&](int status) {
    // libarchive's status codes fall as they get worse, so a warning passes and only a real
    // failure throws.
    if (status < ARCHIVE_WARN) throw std::runtime_error("a bundle cannot be made: " + archiveError(writer.get()));
  };
  check(archive_write_set_format_zip(writer.get()));
  // Deflated, so that a member reads it as a stream, entry after entry.
  check(archive_write_set_options(writer.get(), "zip:compression=deflate"));
  // Without this the last block would be padded with zeros to libarchive's full block size.
  check(archive_write_set_bytes_in_last_block(writer.get(), 1));
  check(archive_write_open2(writer.get(), &out, nullptr, appendTo, nullptr, nullptr));
  for (const BundleEntry& file : entries) {
    const std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), file.name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(file.bytes.size()));
    archive_entry_set_mtime(entry.get(), static_cast<time_t>(timeSeconds), 0);
    check(archive_write_header(writer.get(), entry.get()));
    // A short count is a failure as well as a negative one, so both are turned into a fatal status
    // that check throws on.
    if (archive_write_data(writer.get(), file.bytes.data(), file.bytes.size()) !=
        static_cast<la_ssize_t>(file.bytes.size()))
      check(ARCHIVE_FATAL);
  }
  // Closing writes the zip's central directory and the last block into `out`. It must come before
  // the return, and through check: the deleter would close too late and drop the error.
  check(archive_write_close(writer.get()));
  return out;
}

std::variant<std::vector<BundleEntry>, std::string> readBundle(const std::filesystem::path& path,
                                                               const BundleLimits& limits) {
  // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps the open from
  // waiting on a pipe without a writer. The kind and size are then asked of the descriptor, so
  // what is checked is what is read.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
  struct stat status {};
  if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::string("not a regular file");
  if (static_cast<unsigned long long>(status.st_size) > limits.maxFileBytes)
    return "larger than " + std::to_string(limits.maxFileBytes) + " bytes";
  // Read as a stream, local header after local header: the archive's own
  // directory, which could list any number of entries, is never loaded.
  const std::unique_ptr<archive, ArchiveReadFree> reader(archive_read_new());
  archive_read_support_format_zip_streamable(reader.get());
  if (archive_read_open_fd(reader.get(), file.fd, 65536) != ARCHIVE_OK)
    return "not a zip archive (" + archiveError(reader.get()) + ")";
  std::vector<BundleEntry> entries;
  for (;;) {
    archive_entry* entry = nullptr;
    const int next = archive_read_next_header(reader.get(), &entry);
    if (next == ARCHIVE_EOF) break;
    if (next < ARCHIVE_WARN) return "not a readable zip archive (" + archiveError(reader.get()) + ")";
    // Tested before the entry is read: exactly maxEntries entries pass, and the header of one more
    // ends the reading.
    if (entries.size() == limits.maxEntries)
      return "more than " + std::to_string(limits.maxEntries) + " entries";
    if (archive_entry_filetype(entry) != AE_IFREG)
      return "its entry " + std::to_string(entries.size() + 1) + " is no plain file";
    BundleEntry read;
    const char* name = archive_entry_pathname(entry);
    read.name = name ? name : "";
    // Never more than one byte past the limit is unpacked.
    char buffer[65536];
    for (;;) {
      // Never zero, since the loop returns as soon as the limit is passed. With a limit of 10 and
      // 10 bytes read, room is 1: one more byte refuses the entry, while a read of 0 ends it as
      // whole.
      const std::size_t room = limits.maxEntryBytes + 1 - read.bytes.size();
      const la_ssize_t got = archive_read_data(reader.get(), buffer, std::min(sizeof buffer, room));
      if (got < 0) return "not a readable zip archive (" + archiveError(reader.get()) + ")";
      if (got == 0) break;
      read.bytes.append(buffer, static_cast<std::size_t>(got));
      if (read.bytes.size() > limits.maxEntryBytes)
        return "its entry " + std::to_string(entries.size() + 1) + " is larger than " +
               std::to_string(limits.maxEntryBytes) + " bytes";
    }
    entries.push_back(std::move(read));
  }
  return entries;
}

}  // namespace realm::league
