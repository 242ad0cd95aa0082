#include "world/side_stores.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/signals/hangup_signal.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/typed_file.hpp"
#include "world/held_writes.hpp"

namespace realm {

namespace {

NewsLine newsLine(std::string_view text) {
  NewsLine line;
  line.setLine(text);
  return line;
}

void appendNews(TypedFile& file, std::string_view text) { file.append(newsLine(text).bytes()); }

// Calls visit(index, record) for every record of MESSAGES.RLM in file order.
template <typename Visit>
void scanMessages(const GameState& state, Visit visit) {
  TypedFile file = TypedFile::openExisting(state.file(kMessagesFile), MessageRecord::kSize);
  file.scan([&](long index, std::span<const std::uint8_t> bytes) {
    MessageRecord record;
    std::copy(bytes.begin(), bytes.end(), record.bytes().begin());
    visit(index, record);
    return true;
  }, 0, state.endIfCallerGone);
  file.close();
}

// A waiting message as the game shows it: a sender it cannot name reads as
// a notice of the game (namedSender).
MessageRecord asShown(MessageRecord record) {
  if (record.recipient() >= 1 && record.recipient() <= kNations) record.setSender(namedSender(record));
  return record;
}

}  // namespace

// Mended: the monthly turn wrote its news, its messages and the new year's
// paper at once while the world it produced was saved later, so a turn cut
// off in between ran again for the next caller (its month twice in the
// paper, and at a new year last year's paper replaced by the two-line new
// one). While the turn runs, these writers hold their writes back for the
// commit that saves its world (world/held_writes.hpp).

void sendMessage(const GameState& state, std::string_view text, int sender, int recipient) {
  MessageRecord outgoing;
  outgoing.setText(text);
  outgoing.setSender(sender);
  outgoing.setRecipient(recipient);
  if (state.heldWrites) {
    state.heldWrites->messages.push_back(outgoing);
    return;
  }
  const FileWriteSection writing;
  TypedFile file = TypedFile::openExisting(state.file(kMessagesFile), MessageRecord::kSize);
  long slot = file.recordCount();
  file.scan(
      [&](long index, std::span<const std::uint8_t> bytes) {
        MessageRecord existing;
        std::copy(bytes.begin(), bytes.end(), existing.bytes().begin());
        if (existing.recipient() != kFreeRecord) return true;
        slot = index;
        return false;
      },
      state.messagesBusyBelow, state.endIfCallerGone);
  file.write(slot, outgoing.bytes());
  file.close();
  state.messagesBusyBelow = slot + 1;
}

void barCaller(const GameState& state, std::string_view identity) {
  TrashcanRecord record;
  record.setCallerName(identity);
  const FileWriteSection writing;
  TypedFile file = TypedFile::openExisting(state.file(kTrashcanFile), TrashcanRecord::kSize);
  file.append(record.bytes());
  file.close();
}

void writeNews(const GameState& state, std::string_view text) {
  if (state.heldWrites) {
    state.heldWrites->paperChanged = true;
    state.heldWrites->thisYear.lines.push_back(newsLine(text));
    return;
  }
  const FileWriteSection writing;
  TypedFile file = TypedFile::openExisting(state.file(kThisYearFile), NewsLine::kSize);
  appendNews(file, text);
  file.close();
}

void startNewsMonth(const GameState& state, int month) {
  const bool heading = month >= 1 && month <= 12;
  if (HeldWrites* held = state.heldWrites) {
    held->paperChanged = true;
    held->thisYear.thisYearMayBeMissing = true;
    if (heading) held->thisYear.lines.push_back(newsLine(kMonthNames[static_cast<std::size_t>(month)]));
    return;
  }
  std::filesystem::path path = state.file(kThisYearFile);
  const FileWriteSection writing;
  std::optional<TypedFile> file = TypedFile::openIfPresent(path, NewsLine::kSize);
  if (!file) file = TypedFile::create(path, NewsLine::kSize);
  if (heading) appendNews(*file, kMonthNames[static_cast<std::size_t>(month)]);
  file->close();
}

void startNewsYear(const GameState& state) {
  if (HeldWrites* held = state.heldWrites) {
    held->lastYear = std::move(held->thisYear);
    held->thisYear = HeldPaper{false, false, {newsLine(kYearHeading), newsLine("JAN")}};
    held->paperChanged = true;
    return;
  }
  const FileWriteSection writing;
  removeFileIfPresent(state.file(kLastYearFile));
  renameFile(state.file(kThisYearFile), state.file(kLastYearFile));
  TypedFile file = TypedFile::create(state.file(kThisYearFile), NewsLine::kSize);
  appendNews(file, kYearHeading);
  appendNews(file, "JAN");
  file.close();
}

std::vector<MessageRecord> readMessages(const GameState& state) {
  std::vector<MessageRecord> messages;
  scanMessages(state, [&](long, const MessageRecord& record) { messages.push_back(asShown(record)); });
  return messages;
}

void forEachMessageFor(const GameState& state, int recipient, const std::function<void(const MessageRecord&)>& visit) {
  scanMessages(state, [&](long, const MessageRecord& record) {
    if (record.recipient() == recipient) visit(asShown(record));
  });
}

std::vector<MessageRecord> messagesWaitingFor(const GameState& state, int recipient) {
  std::vector<MessageRecord> messages;
  forEachMessageFor(state, recipient, [&](const MessageRecord& message) { messages.push_back(message); });
  return messages;
}

void freeMessage(const GameState& state, long index) {
  MessageRecord free;
  free.setRecipient(kFreeRecord);
  const FileWriteSection writing;
  TypedFile file = TypedFile::openExisting(state.file(kMessagesFile), MessageRecord::kSize);
  file.write(index, free.bytes());
  file.close();
  state.messagesBusyBelow = std::min(state.messagesBusyBelow, index);
}

namespace {

// The news file, or nothing for a LASTYEAR.RLM that is not there.
std::optional<TypedFile> openNewsFile(const GameState& state, const char* name) {
  std::filesystem::path path = state.file(name);
  // Mended: before the first new year there is no LASTYEAR.RLM; reading it
  // stopped the program and lost the visit. It reads as an empty paper.
  return std::strcmp(name, kLastYearFile) == 0 ? TypedFile::openIfPresent(path, NewsLine::kSize)
                                               : TypedFile::openExisting(path, NewsLine::kSize);
}

// Calls visit(line) for every line of a news file, read a block at a time.
template <typename Visit>
void scanNewsFile(const GameState& state, const char* name, Visit visit) {
  std::optional<TypedFile> file = openNewsFile(state, name);
  if (!file) return;
  file->scan([&](long, std::span<const std::uint8_t> bytes) {
    NewsLine line;
    std::memcpy(line.bytes().data(), bytes.data(), NewsLine::kSize);
    visit(line.line());
    return true;
  }, 0, state.endIfCallerGone);
  file->close();
}

}  // namespace

std::vector<std::string> readNewsFile(const GameState& state, const char* name) {
  std::vector<std::string> lines;
  scanNewsFile(state, name, [&](std::string line) { lines.push_back(std::move(line)); });
  return lines;
}

void forEachNewsLineFromMonth(const GameState& state, const char* name, int month,
                              const std::function<void(const std::string&)>& visit) {
  if (month < 1 || month > 12) return;
  const std::string_view heading = kMonthNames[static_cast<std::size_t>(month)];
  constexpr long kBlockLines = 256;
  std::vector<NewsLine> block;
  bool found = false;
  for (long next = 0;; next += static_cast<long>(block.size())) {
    // The file is open only while a block is read, never while the lines
    // are shown (a page of them may wait for the caller's key).
    block.clear();
    if (state.endIfCallerGone) state.endIfCallerGone();
    std::optional<TypedFile> file = openNewsFile(state, name);
    if (!file) return;
    const long count = std::min(kBlockLines, file->recordCount() - next);
    if (count > 0) {
      block.resize(static_cast<std::size_t>(count));
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * NewsLine::kSize);
      file->read(next, bytes);
      for (long i = 0; i < count; ++i)
        std::memcpy(block[static_cast<std::size_t>(i)].bytes().data(),
                    bytes.data() + static_cast<std::size_t>(i) * NewsLine::kSize, NewsLine::kSize);
    }
    file->close();
    if (block.empty()) return;
    for (const NewsLine& record : block) {
      const std::string line = record.line();
      if (found)
        visit(line);
      else if (line == heading)
        found = true;
    }
  }
}

std::vector<std::string> readNewsFromMonth(const GameState& state, const char* name, int month) {
  std::vector<std::string> news;
  forEachNewsLineFromMonth(state, name, month, [&](const std::string& line) { news.push_back(line); });
  return news;
}

}  // namespace realm
