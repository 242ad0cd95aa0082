#include "world/side_stores.hpp"

#include <cerrno>
#include <cstring>

#include "platform/hangup_signal.hpp"
#include "platform/runtime_error.hpp"
#include "platform/typed_file.hpp"

namespace realm {

void sendMessage(const GameState& state, std::string_view text, int sender, int recipient) {
  MessageRecord outgoing;
  outgoing.setText(text);
  outgoing.setSender(sender);
  outgoing.setRecipient(recipient);
  const FileWriteSection writing;
  TypedFile file = TypedFile::openExisting(state.file(kMessagesFile), MessageRecord::kSize);
  long slot = file.recordCount();
  file.scan([&](long index, std::span<const std::uint8_t> bytes) {
    MessageRecord existing;
    std::copy(bytes.begin(), bytes.end(), existing.bytes().begin());
    if (existing.recipient() != kFreeRecord) return true;
    slot = index;
    return false;
  });
  file.write(slot, outgoing.bytes());
  file.close();
}

void barCaller(const GameState& state, std::string_view identity) {
  TrashcanRecord record;
  record.setCallerName(identity);
  const FileWriteSection writing;
  TypedFile file = TypedFile::openExisting(state.file(kTrashcanFile), TrashcanRecord::kSize);
  file.append(record.bytes());
  file.close();
}

namespace {
void appendNews(TypedFile& file, std::string_view text) {
  NewsLine line;
  line.setLine(text);
  file.append(line.bytes());
}
}  // namespace

void writeNews(const GameState& state, std::string_view text) {
  const FileWriteSection writing;
  TypedFile file = TypedFile::openExisting(state.file(kThisYearFile), NewsLine::kSize);
  appendNews(file, text);
  file.close();
}

void startNewsMonth(const GameState& state, int month) {
  std::filesystem::path path = state.file(kThisYearFile);
  const FileWriteSection writing;
  std::optional<TypedFile> file = TypedFile::openIfPresent(path, NewsLine::kSize);
  if (!file) file = TypedFile::create(path, NewsLine::kSize);
  if (month >= 1 && month <= 12) appendNews(*file, kMonthNames[static_cast<std::size_t>(month)]);
  file->close();
}

void startNewsYear(const GameState& state) {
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
  for (const auto& bytes : readAllRecords(state.file(kMessagesFile), MessageRecord::kSize)) {
    MessageRecord record;
    std::memcpy(record.bytes().data(), bytes.data(), MessageRecord::kSize);
    messages.push_back(record);
  }
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const MessageRecord& m = messages[i];
    if (m.recipient() == kFreeRecord) continue;
    bool recipientOk = m.recipient() >= 1 && m.recipient() <= kNations;
    bool senderOk = (m.sender() >= 1 && m.sender() <= kNations) || m.sender() == kNoSender;
    if (!recipientOk || !senderOk)
      throw RuntimeError(kShortRead, std::string(kMessagesFile) + " record " + std::to_string(i + 1));
  }
  return messages;
}

void freeMessage(const GameState& state, long index) {
  MessageRecord free;
  free.setRecipient(kFreeRecord);
  const FileWriteSection writing;
  TypedFile file = TypedFile::openExisting(state.file(kMessagesFile), MessageRecord::kSize);
  file.write(index, free.bytes());
  file.close();
}

std::vector<std::string> readNewsFile(const GameState& state, const char* name) {
  std::filesystem::path path = state.file(name);
  // Mended: before the first new year there is no LASTYEAR.RLM; reading it
  // stopped the program and lost the visit. It reads as an empty paper.
  std::optional<TypedFile> file = std::strcmp(name, kLastYearFile) == 0
                                      ? TypedFile::openIfPresent(path, NewsLine::kSize)
                                      : TypedFile::openExisting(path, NewsLine::kSize);
  if (!file) return {};
  std::vector<std::string> lines;
  file->scan([&](long, std::span<const std::uint8_t> bytes) {
    NewsLine line;
    std::memcpy(line.bytes().data(), bytes.data(), NewsLine::kSize);
    lines.push_back(line.line());
    return true;
  });
  file->close();
  return lines;
}

}  // namespace realm
