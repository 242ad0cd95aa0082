#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The journal of a directory commit: every change the commit makes, in the
// order it makes them, so that a later run that finds the journal can make
// them again. Each change can be made any number of times with the same
// result, so a journal found after a commit that had finished some of its
// changes (or all of them) is completed by making every one again.
//
// The journal is one file kept between commits: each commit writes its
// journal over the last one, from the start, and a journal of no changes
// marks every commit it held as made and on disk. All numbers
// little-endian:
//   8 bytes  "RLMJNL" 0x1A 0x02
//   u64      the journal's length in bytes, all of it; what the file holds
//            past it is left of a longer journal before
//   u32      number of changes
//   each change:
//     u8     kind (1 write, 2 set size, 3 replace, 4 roll over)
//     u8, n  the file's name: its length and its characters
//     u8, n  the second name (roll over only; else length 0)
//     u64    write: the offset; set size: the size; replace: the staged
//            file's size
//     u32    replace: the staged file's CRC-32; else 0
//     u32, n write: the bytes written, their count first; else count 0
//   u32      CRC-32 of every byte before it
// A journal cut short or torn fails the CRC (or the lengths) and is no
// journal: its commit never took place. One whose CRC is right but whose
// changes no commit of these files makes (a file not of the commit, a byte
// past the largest game file) is damaged: it is never applied, and stops
// the run that finds it. So is one of another version (the same first
// seven bytes, another version byte): another version of the game wrote
// it, and only that one can make its commit.

namespace realm {

enum class JournalStep : std::uint8_t {
  write = 1,     // `bytes` written at `offset` of `name`
  setSize = 2,   // `name` cut (or grown) to `offset` bytes
  replace = 3,   // NAME.new, of `offset` bytes and CRC `checksum`, renamed over `name`
  rollOver = 4,  // `name` renamed over `other`, while `name`'s replacement is still staged
};

struct JournalChange {
  JournalStep step = JournalStep::write;
  std::string name;
  std::string other;
  long long offset = 0;
  std::uint32_t checksum = 0;
  std::vector<std::uint8_t> bytes;
  bool operator==(const JournalChange&) const = default;
};

// The bytes a journal's header takes: as many as its length needs to be read.
inline constexpr std::size_t kJournalHeaderBytes = 16;

std::vector<std::uint8_t> encodeJournal(const std::vector<JournalChange>& changes);
// How many bytes from the start of `file` the journal there takes, read
// from the first kJournalHeaderBytes: its length; nothing when the start
// is no journal's of this version.
std::optional<std::size_t> journalLength(std::span<const std::uint8_t> start, std::size_t fileSize);
// The changes of a whole journal at the start of `bytes`, or nothing when
// there is none (cut short, torn). A whole one that names a file not of
// `names`, or reaches past kLargestGameFile, or one of another version,
// is damaged: RuntimeError(kShortRead, reportName).
std::optional<std::vector<JournalChange>> decodeJournal(std::span<const std::uint8_t> bytes,
                                                        std::span<const char* const> names,
                                                        const std::string& reportName);

}  // namespace realm
