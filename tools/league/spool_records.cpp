/*
 * Keeps on disk what one league run must know from those before it: forwarding marks, stalls,
 * names already logged, and copies of packets. The two JSON records are read under fixed limits,
 * and a LeagueFileError on the way costs the record's contents, not the run; the list of names
 * gets over a bad line by itself. Kept packets have no index: their file names carry the sequence,
 * so finding those to send again is a scan of one directory. Nothing is cached between calls, and
 * a caller hands a writer the full map or set, not a change to it.
 */
#include "league/spool_records.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>

#include "league/json_document.hpp"
#include "league/league_files.hpp"
#include "league/packet.hpp"
#include "league/packet_intake.hpp"
#include "league/roster.hpp"
#include "platform/files/directory_owner.hpp"

namespace realm::league {

namespace {

constexpr std::size_t kMaxRecordBytes = 4 * 1024 * 1024;

std::filesystem::path forwardedFile(const LeagueBoard& board) { return board.settings.spool / "forwarded.json"; }
std::filesystem::path stalledFile(const LeagueBoard& board) { return board.settings.spool / "stalled.json"; }
std::filesystem::path noticedFile(const LeagueBoard& board) { return board.settings.spool / "noticed"; }

// Entries read before the damage are lost too: a fresh empty value is returned, so a caller never
// works from half a record. Exceptions other than LeagueFileError pass through.
template <typename Read>
auto readOrEmpty(const LeagueLog& log, Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const LeagueFileError& error) {
    log.line(std::string(error.what()) + "; read as empty, and written again whole by the next run");
    return {};
  }
}

// An absent file gives nothing, which the callers turn into an empty record without a log line.
std::optional<JsonDocument> readRecord(const std::filesystem::path& path) {
  const std::optional<std::string> text = readLeagueFileIfPresent(path, kMaxRecordBytes);
  if (!text) return std::nullopt;
  JsonDocument doc = parseJsonDocument(*text, path.string(), {.maxBytes = kMaxRecordBytes, .maxDepth = 4, .maxValues = 100000});
  if (!doc.value.is_object()) doc.fail("", "not an object");
  return doc;
}

std::string hexOf(const std::string& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  // Unsigned, since a plain char may be negative from 0x80 up and would then index before kDigits.
  // The byte 0xE9 gives 14 and 9, so "e9".
  for (unsigned char c : text) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::optional<std::string> textOfHex(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // from_chars stops without an error at the first character that is no digit: "4g" would pass
    // as 4, but `end` is then one short and the text is refused.
    if (error != std::errc() || end != hex.data() + i + 2) return std::nullopt;
    out += static_cast<char>(value);
  }
  return out;
}

}  // namespace

ForwardMarks readForwardMarks(const LeagueBoard& board, const LeagueLog& log) {
  return readOrEmpty(log, [&] {
    ForwardMarks marks;
    const std::optional<JsonDocument> doc = readRecord(forwardedFile(board));
    if (!doc) return marks;
    for (const auto& [tag, value] : member(*doc, "", "worlds").items()) {
      if (!isLeagueTag(tag)) doc->fail("/worlds/" + tag, "not a world's tag");
      marks[tag] = integerMember(*doc, "/worlds", tag.c_str(), 0, 1'000'000'000'000LL);
    }
    return marks;
  });
}

void writeForwardMarks(const LeagueBoard& board, const ForwardMarks& marks) {
  // An object from the start, so that an empty map is written as {} and not as null.
  Json worlds = Json::object();
  for (const auto& [tag, sequence] : marks) worlds[tag] = sequence;
  writeSpoolFile(forwardedFile(board), Json{{"worlds", worlds}}.dump(1) + "\n");
}

Stalls readStalls(const LeagueBoard& board, const LeagueLog& log) {
  return readOrEmpty(log, [&] {
    Stalls stalls;
    const std::optional<JsonDocument> doc = readRecord(stalledFile(board));
    if (!doc) return stalls;
    for (const auto& [tag, value] : member(*doc, "", "worlds").items()) {
      const std::string at = "/worlds/" + tag;
      if (!isLeagueTag(tag)) doc->fail(at, "not a world's tag");
      Stall stall{.waitsFor = integerMember(*doc, at, "waitsFor", 1, 1'000'000'000'000LL),
                  .since = textMember(*doc, at, "since")};
      // A toss carries this day over for as long as the same sequence is missing, and status
      // prints it, so a malformed one must not get in.
      if (!dayNumber(stall.since)) doc->fail(at + "/since", "not a date YYYY-MM-DD");
      stalls[tag] = stall;
    }
    return stalls;
  });
}

void writeStalls(const LeagueBoard& board, const Stalls& stalls) {
  Json worlds = Json::object();
  for (const auto& [tag, stall] : stalls) worlds[tag] = Json{{"waitsFor", stall.waitsFor}, {"since", stall.since}};
  writeSpoolFile(stalledFile(board), Json{{"worlds", worlds}}.dump(1) + "\n");
}

std::set<std::string> readNoticed(const LeagueBoard& board) {
  std::set<std::string> names;
  std::optional<std::string> text;
  try {
    text = readLeagueFileIfPresent(noticedFile(board), kMaxRecordBytes);
  } catch (const LeagueFileError&) {
    // Unreadable: each stray is logged once more, and it is written anew.
  }
  if (!text) return names;
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    // A line that is not hex is skipped alone; the names around it still count.
    if (std::optional<std::string> name = textOfHex(text->substr(start, end - start))) names.insert(*name);
    start = end + 1;
  }
  return names;
}

void writeNoticed(const LeagueBoard& board, const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += hexOf(name) + "\n";
  writeSpoolFile(noticedFile(board), text);
}

std::filesystem::path keptDirectory(const LeagueBoard& board) { return board.settings.spool / "sent"; }

void keepCopy(const LeagueBoard& board, const std::string& name, const std::string& bytes) {
  writeSpoolFile(keptDirectory(board) / name, bytes);
}

void keepFile(const LeagueBoard& board, const std::filesystem::path& file, const std::string& bytes) {
  const std::filesystem::path kept = keptDirectory(board) / file.filename();
  std::error_code error;
  makeDirectories(kept.parent_path(), error);
  // A hard link cannot take a name already in use, so an earlier copy goes first. Only the link's
  // own error decides, as it overwrites those of the two steps before: when linking fails, as it
  // does across file systems, the bytes are written out instead.
  std::filesystem::remove(kept, error);
  std::filesystem::create_hard_link(file, kept, error);
  if (error) keepCopy(board, file.filename().string(), bytes);
}

std::optional<std::string> keptCopy(const LeagueBoard& board, const std::string& name) {
  return readLeagueFileIfPresent(keptDirectory(board) / name, kMaxPacketBytes + 1024);
}

std::optional<long long> sequenceOfName(const std::string& name, const std::string& league, const std::string& world) {
  const std::string prefix = league + "_" + world + "_";
  if (!name.starts_with(prefix) || !name.ends_with(".rlp")) return std::nullopt;
  // The prefix ends in '_' and ".rlp" has none, so the two cannot overlap and the length cannot
  // wrap below zero. "ATLAS_TWO_00000020.rlp" has 22 characters: less 10 and 4, the 8 digits
  // "00000020" remain.
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  long long sequence = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), sequence);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || sequence < 1) return std::nullopt;
  // Building the name again leaves one spelling for each sequence; the same number with other
  // padding is refused.
  if (packetFileName(league, world, sequence) != name) return std::nullopt;
  return sequence;
}

std::vector<std::filesystem::path> keptCopies(const LeagueBoard& board, const std::string& world,
                                              long long fromSequence) {
  std::vector<std::pair<long long, std::filesystem::path>> found;
  std::error_code error;
  for (std::filesystem::directory_iterator it(keptDirectory(board), error), end; !error && it != end;
       it.increment(error)) {
    const std::optional<long long> sequence =
        sequenceOfName(it->path().filename().string(), board.settings.league, world);
    // is_regular_file follows a symlink to its target, so links are ruled out separately.
    if (sequence && *sequence >= fromSequence && it->is_regular_file(error) && !it->is_symlink(error))
      found.emplace_back(*sequence, it->path());
  }
  // A directory is listed in no set order; the pairs sort by sequence first, as numbers.
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> files;
  for (auto& [sequence, path] : found) files.push_back(std::move(path));
  return files;
}

std::size_t pruneKeptCopies(const LeagueBoard& board, long long nowSeconds, int keepDays) {
  std::vector<std::pair<long long, std::filesystem::path>> kept;  // by age
  std::error_code error;
  for (std::filesystem::directory_iterator it(keptDirectory(board), error), end; !error && it != end;
       it.increment(error)) {
    struct stat status {};
    // The time is the file's last write, which a hard link shares with the packet it was made
    // from, so age does not count from the day of keeping. An entry that cannot be looked at is
    // left alone.
    if (::lstat(it->path().c_str(), &status) == 0) kept.emplace_back(static_cast<long long>(status.st_mtime), it->path());
  }
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // Widened before multiplying, so that many days cannot overflow an int; 60 days are 5,184,000
  // seconds.
  const long long oldest = nowSeconds - static_cast<long long>(keepDays) * 86400;
  std::size_t removed = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // With the newest first, `i` is the number of entries sorted ahead. A copy must pass both
    // tests: the one at index 5000 goes even if written today.
    if (i < kMaxKeptPackets && kept[i].first >= oldest) continue;
    if (std::filesystem::remove(kept[i].second, error)) ++removed;
  }
  return removed;
}

}  // namespace realm::league
