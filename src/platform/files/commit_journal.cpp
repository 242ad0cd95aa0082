#include "platform/files/commit_journal.hpp"

#include <algorithm>
#include <array>

#include "platform/files/checksum.hpp"
#include "platform/files/game_file_size.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'R', 'L', 'M', 'J', 'N', 'L', 0x1A, 0x02};
// The magic but for its version byte.
constexpr std::size_t kNameBytes = kMagic.size() - 1;
// Magic, length, count and CRC.
constexpr std::size_t kShortestJournal = kJournalHeaderBytes + 8;

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  // Lowest byte first: 0x0102 in 2 bytes goes out as 02 01.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putName(std::vector<std::uint8_t>& out, const std::string& name) {
  // The length has one byte, so a name must not exceed 255 characters.
  put(out, name.size(), 1);
  out.insert(out.end(), name.begin(), name.end());
}

// Reads the journal's fields in order; any read past the end fails the
// whole journal.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool number(std::uint64_t& value, int bytes) {
    // at_ never passes the end, so this subtraction cannot wrap, whereas at_ + bytes compared with
    // the size could for a huge count in take.
    if (bytes_.size() - at_ < static_cast<std::size_t>(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(bytes_[at_++]) << (8 * i);
    return true;
  }
  bool take(std::size_t count, std::span<const std::uint8_t>& taken) {
    if (bytes_.size() - at_ < count) return false;
    taken = bytes_.subspan(at_, count);
    at_ += count;
    return true;
  }
  bool name(std::string& text) {
    std::uint64_t length = 0;
    std::span<const std::uint8_t> chars;
    if (!number(length, 1) || !take(length, chars)) return false;
    text.assign(chars.begin(), chars.end());
    return true;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

bool isOneOf(const std::string& name, std::span<const char* const> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* known) { return name == known; });
}

// Reads one change: false when the bytes end first, or when no commit of
// this program makes it (a file not of `names`, a byte of a file past the
// largest a game file can be).
bool readChange(Reader& in, JournalChange& change, std::span<const char* const> names) {
  std::uint64_t kind = 0, offset = 0, checksum = 0, count = 0;
  std::span<const std::uint8_t> bytes;
  if (!in.number(kind, 1) || !in.name(change.name) || !in.name(change.other) || !in.number(offset, 8) ||
      !in.number(checksum, 4) || !in.number(count, 4) || !in.take(count, bytes))
    return false;
  change.step = static_cast<JournalStep>(kind);
  change.offset = static_cast<long long>(offset);
  change.checksum = static_cast<std::uint32_t>(checksum);
  change.bytes.assign(bytes.begin(), bytes.end());
  // Unsigned: a sum that wraps round has an offset past the bound.
  const std::uint64_t reach = offset + count;
  const bool rollOver = change.step == JournalStep::rollOver;
  return kind >= 1 && kind <= 4 && offset <= static_cast<std::uint64_t>(kLargestGameFile) &&
         reach <= static_cast<std::uint64_t>(kLargestGameFile) && isOneOf(change.name, names) &&
         (rollOver ? isOneOf(change.other, names) && change.other != change.name : change.other.empty()) &&
         (change.step == JournalStep::write || change.bytes.empty());
}

}  // namespace

std::vector<std::uint8_t> encodeJournal(const std::vector<JournalChange>& changes) {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  put(out, 0, 8);  // the length, known at the end
  put(out, changes.size(), 4);
  for (const JournalChange& change : changes) {
    put(out, static_cast<std::uint8_t>(change.step), 1);
    putName(out, change.name);
    putName(out, change.other);
    put(out, static_cast<std::uint64_t>(change.offset), 8);
    put(out, change.checksum, 4);
    put(out, change.bytes.size(), 4);
    out.insert(out.end(), change.bytes.begin(), change.bytes.end());
  }
  // The 4 is the CRC still to be appended. With no changes: 16 + 4 + 4 = 24, equal to
  // kShortestJournal. The length goes in before the CRC is taken, which therefore covers it.
  const std::uint64_t length = out.size() + 4;
  for (int i = 0; i < 8; ++i) out[kMagic.size() + i] = static_cast<std::uint8_t>(length >> (8 * i));
  put(out, crc32(out), 4);
  return out;
}

bool isOtherVersionJournal(std::span<const std::uint8_t> start) {
  return start.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.begin() + kNameBytes, start.begin()) &&
         start[kNameBytes] != kMagic[kNameBytes];
}

std::optional<std::size_t> journalLength(std::span<const std::uint8_t> start, std::size_t fileSize) {
  if (start.size() < kJournalHeaderBytes || !std::equal(kMagic.begin(), kMagic.end(), start.begin()))
    return std::nullopt;
  std::uint64_t length = 0;
  Reader header(start.subspan(kMagic.size(), 8));
  header.number(length, 8);
  if (length < kShortestJournal || length > fileSize) return std::nullopt;
  return static_cast<std::size_t>(length);
}

std::optional<std::vector<JournalChange>> decodeJournal(std::span<const std::uint8_t> bytes,
                                                        std::span<const char* const> names,
                                                        const std::string& reportName) {
  // Written by another version of the game: its commit can be neither made
  // nor dropped here.
  if (isOtherVersionJournal(bytes)) throw RuntimeError(kShortRead, reportName);
  const std::optional<std::size_t> length = journalLength(bytes.first(std::min(bytes.size(), kJournalHeaderBytes)),
                                                          bytes.size());
  if (!length) return std::nullopt;
  const std::span<const std::uint8_t> journal = bytes.first(*length);
  const std::span<const std::uint8_t> body = journal.first(journal.size() - 4);
  Reader trailer(journal.last(4));
  std::uint64_t stored = 0;
  if (!trailer.number(stored, 4) || stored != crc32(body)) return std::nullopt;
  // Whole from here on, its checksum right: anything wrong in it is no
  // commit cut off (that one is no commit) but damage no save of this game
  // writes, and the commit it holds can neither be made nor be dropped
  // unseen.
  const RuntimeError damaged(kShortRead, reportName);
  Reader in(body.subspan(kJournalHeaderBytes));
  std::uint64_t count = 0;
  if (!in.number(count, 4)) throw damaged;
  std::vector<JournalChange> changes;
  for (std::uint64_t i = 0; i < count; ++i) {
    JournalChange change;
    if (!readChange(in, change, names)) throw damaged;
    changes.push_back(std::move(change));
  }
  if (!in.atEnd()) throw damaged;
  return changes;
}

}  // namespace realm
