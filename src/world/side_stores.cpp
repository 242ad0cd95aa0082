#include "world/side_stores.hpp"

#include <algorithm>
#include <cstring>

#include "platform/files/typed_file.hpp"
#include "world/held_writes.hpp"

namespace realm {

namespace {

NewsLine newsLine(std::string_view text) {
  NewsLine line;
  line.setLine(text);
  return line;
}

// Calls visit(index, record) for every record of MESSAGES.RLM from `from`
// on, as the held writes leave the store: the file's records, a held one
// in the place of its index, then the held records past the file's end.
// Stops when visit returns false. Gives the number of records the store
// holds.
template <typename Visit>
long scanMessages(const GameState& state, long from, Visit visit) {
  const std::map<long, MessageRecord>& held = state.held.messages;
  TypedFile file = TypedFile::openExisting(state.file(kMessagesFile), MessageRecord::kSize);
  const long onDisk = file.recordCount();
  bool going = true;
  file.scan(
      [&](long index, std::span<const std::uint8_t> bytes) {
        MessageRecord record;
        if (const auto kept = held.find(index); kept != held.end())
          record = kept->second;
        else
          std::copy(bytes.begin(), bytes.end(), record.bytes().begin());
        going = visit(index, record);
        return going;
      },
      from, state.endIfCallerGone);
  file.close();
  for (auto kept = held.lower_bound(std::max(from, onDisk)); going && kept != held.end(); ++kept) {
    const MessageRecord record = kept->second;
    going = visit(kept->first, record);
  }
  return held.empty() ? onDisk : std::max(onDisk, held.rbegin()->first + 1);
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
// one). These writers hold their writes for the commit that saves the
// world (world/held_writes.hpp).

void sendMessage(GameState& state, std::string_view text, int sender, int recipient) {
  MessageRecord outgoing;
  outgoing.setText(text);
  outgoing.setSender(sender);
  outgoing.setRecipient(recipient);
  long slot = -1;
  const long stored = scanMessages(state, state.messagesBusyBelow, [&](long index, const MessageRecord& record) {
    if (record.recipient() != kFreeRecord) return true;
    slot = index;
    return false;
  });
  if (slot < 0) slot = stored;
  state.held.messages[slot] = outgoing;
  state.messagesBusyBelow = slot + 1;
}

void barCaller(GameState& state, std::string_view identity) {
  TrashcanRecord record;
  record.setCallerName(identity);
  state.held.barred.push_back(record);
}

void writeNews(GameState& state, std::string_view text) {
  state.held.paperChanged = true;
  state.held.thisYear.lines.push_back(newsLine(text));
}

void startNewsMonth(GameState& state, int month) {
  HeldWrites& held = state.held;
  held.paperChanged = true;
  held.thisYear.thisYearMayBeMissing = true;
  if (month >= 1 && month <= 12) held.thisYear.lines.push_back(newsLine(kMonthNames[static_cast<std::size_t>(month)]));
}

void startNewsYear(GameState& state) {
  HeldWrites& held = state.held;
  held.lastYear = std::move(held.thisYear);
  held.thisYear = HeldPaper{false, false, {newsLine(kYearHeading), newsLine("JAN")}};
  held.paperChanged = true;
}

std::vector<MessageRecord> readMessages(const GameState& state) {
  std::vector<MessageRecord> messages;
  scanMessages(state, 0, [&](long, const MessageRecord& record) {
    messages.push_back(asShown(record));
    return true;
  });
  return messages;
}

void forEachMessageFor(const GameState& state, int recipient, const std::function<void(const MessageRecord&)>& visit) {
  scanMessages(state, 0, [&](long, const MessageRecord& record) {
    if (record.recipient() == recipient) visit(asShown(record));
    return true;
  });
}

std::vector<MessageRecord> messagesWaitingFor(const GameState& state, int recipient) {
  std::vector<MessageRecord> messages;
  forEachMessageFor(state, recipient, [&](const MessageRecord& message) { messages.push_back(message); });
  return messages;
}

long scanMessageStore(const GameState& state, const std::function<bool(long, const MessageRecord&)>& visit,
                      long from) {
  return scanMessages(state, from, visit);
}

void freeMessage(GameState& state, long index) {
  MessageRecord free;
  free.setRecipient(kFreeRecord);
  state.held.messages[index] = free;
  state.messagesBusyBelow = std::min(state.messagesBusyBelow, index);
}

namespace {

// Where a news file's lines are, as the held writes leave it: the records
// of a file on disk (none after a new paper), then lines held.
struct PaperSource {
  const char* file = nullptr;
  bool mayBeMissing = false;
  const std::vector<NewsLine>* held = nullptr;
};

PaperSource paperSource(const GameState& state, const char* name) {
  static const std::vector<NewsLine> kNone;
  const HeldWrites& held = state.held;
  auto from = [](const HeldPaper& paper) {
    return PaperSource{paper.keepsThisYear ? kThisYearFile : nullptr, paper.thisYearMayBeMissing, &paper.lines};
  };
  // Mended: before the first new year there is no LASTYEAR.RLM; reading it
  // stopped the program and lost the visit. It reads as an empty paper.
  if (std::strcmp(name, kLastYearFile) == 0) return held.lastYear ? from(*held.lastYear) : PaperSource{name, true, &kNone};
  if (std::strcmp(name, kThisYearFile) == 0) return from(held.thisYear);
  return {name, false, &kNone};
}

// Calls visit(line) for every line of a news file, in order, until visit
// returns false. The file is read a block at a time and is closed while
// the lines of a block are visited, so a reader holds a block in memory
// however long the paper, and no file across a prompt.
template <typename Visit>
void forEachPaperLine(const GameState& state, const char* name, Visit visit) {
  const PaperSource source = paperSource(state, name);
  constexpr long kBlockLines = 256;
  std::vector<NewsLine> block;
  for (long next = 0; source.file; next += static_cast<long>(block.size())) {
    block.clear();
    if (state.endIfCallerGone) state.endIfCallerGone();
    const std::filesystem::path path = state.file(source.file);
    std::optional<TypedFile> file = source.mayBeMissing ? TypedFile::openIfPresent(path, NewsLine::kSize)
                                                        : TypedFile::openExisting(path, NewsLine::kSize);
    if (!file) break;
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
    if (block.empty()) break;
    for (const NewsLine& record : block)
      if (!visit(record.line())) return;
  }
  for (const NewsLine& record : *source.held)
    if (!visit(record.line())) return;
}

}  // namespace

std::vector<std::string> readNewsFile(const GameState& state, const char* name) {
  std::vector<std::string> lines;
  forEachPaperLine(state, name, [&](std::string line) {
    lines.push_back(std::move(line));
    return true;
  });
  return lines;
}

namespace {

// Calls visit(line) for every line of a news file after the heading of
// `month`, until visit returns false: the file is read no further.
template <typename Visit>
void forEachLineAfterHeading(const GameState& state, const char* name, int month, Visit visit) {
  if (month < 1 || month > 12) return;
  const std::string_view heading = kMonthNames[static_cast<std::size_t>(month)];
  bool found = false;
  forEachPaperLine(state, name, [&](const std::string& line) {
    if (found) return visit(line);
    found = line == heading;
    return true;
  });
}

}  // namespace

void forEachNewsLineFromMonth(const GameState& state, const char* name, int month,
                              const std::function<void(const std::string&)>& visit) {
  forEachLineAfterHeading(state, name, month, [&](const std::string& line) {
    visit(line);
    return true;
  });
}

std::vector<std::string> readNewsFromMonth(const GameState& state, const char* name, int month, std::size_t most) {
  std::vector<std::string> news;
  if (most == 0) return news;
  forEachLineAfterHeading(state, name, month, [&](const std::string& line) {
    news.push_back(line);
    return news.size() < most;
  });
  return news;
}

}  // namespace realm
