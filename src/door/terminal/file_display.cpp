#include "door/terminal/file_display.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "door/common/door_text.hpp"
#include "door/terminal/control_keys.hpp"
#include "door/terminal/terminal_texts.hpp"
#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

namespace {

// File-name suffix of each graphics level 1..4.
constexpr const char* kVariantSuffix[5] = {"", "", "G", "C", "M"};

// Reads a text file a character at a time.
class TextFile {
 public:
  // `ownOnly`: never through a symbolic link.
  TextFile(const std::filesystem::path& path, bool ownOnly) : path_(path), file_(openForReading(path, ownOnly)) {}
  ~TextFile() {
    if (file_) std::fclose(file_);
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  bool isOpen() const { return file_ != nullptr; }

  // Never waits on a FIFO, and only a regular file opens.
  static std::FILE* openForReading(const std::filesystem::path& path, bool ownOnly) {
    const int fd = openRegularFile(path, ownOnly ? O_RDONLY | O_NOFOLLOW : O_RDONLY);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return file;
  }

  // The next character; none at the end. Ctrl-Z ends a text file, as on
  // DOS. A failing read stops the program like any unreadable file.
  std::optional<char> next() {
    if (ended_) return std::nullopt;
    const int c = std::fgetc(file_);
    if (c == EOF) {
      if (std::ferror(file_)) throw RuntimeError(errno ? errno : EIO, path_.filename().string());
      ended_ = true;
      return std::nullopt;
    }
    if (c == kCtrlZ) {
      ended_ = true;
      return std::nullopt;
    }
    return static_cast<char>(c);
  }
  bool atEnd() {
    if (ended_) return true;
    const int c = std::fgetc(file_);
    if (c == EOF || c == kCtrlZ) {
      if (c == EOF && std::ferror(file_)) throw RuntimeError(errno ? errno : EIO, path_.filename().string());
      ended_ = true;
      return true;
    }
    std::ungetc(c, file_);
    return false;
  }

 private:
  std::filesystem::path path_;
  std::FILE* file_;
  bool ended_ = false;
};

// After an "@" at the start of a line: its three digits are the access
// level the line needs, and a line above the caller's is dropped to its end.
// The hidden line still counts toward the page: `previous` is its line feed.
void skipLineAboveAccess(TextFile& file, long accessLevel, std::optional<char>& previous) {
  std::string digits;
  for (int i = 0; i < 3; ++i) {
    std::optional<char> d = file.next();
    if (!d) break;
    digits += *d;
  }
  if (textValue(digits, -32768, 32767) <= accessLevel) return;
  while (std::optional<char> dropped = file.next()) {
    if (*dropped == '\n') {
      previous = dropped;
      return;
    }
  }
}

// The file shown for a base name: the variant of the highest graphics level
// up to the caller's that is there, else "ERROR".
struct ChosenFile {
  std::string name = "ERROR";
  bool nonStop = false;  // the "G" and "C" variants are never paused
};

std::optional<ChosenFile> chooseVariant(const FileDisplay& display, std::string_view baseName, int graphicsLevel,
                                        bool ownOnly) {
  for (int level = std::min(graphicsLevel, 4); level >= 1; --level) {
    std::string candidate = std::string(baseName) + kVariantSuffix[level];
    if (display.exists(candidate, ownOnly)) return ChosenFile{candidate, level == 2 || level == 3};
  }
  return std::nullopt;
}

// A file pauses by its own pages: the line count's paging is off while it
// shows, and the local screen reads its ANSI; both as they were after.
class FileOutput {
 public:
  explicit FileOutput(CallerOutput& output)
      : output_(output), paging_(output.pagingOn()), ansiLocal_(output.ansiLocal()) {
    output_.setPagingOn(false);
    output_.setAnsiLocal(true);
  }
  ~FileOutput() {
    output_.setPagingOn(paging_);
    output_.setAnsiLocal(ansiLocal_);
  }
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;

 private:
  CallerOutput& output_;
  bool paging_;
  bool ansiLocal_;
};

// Where a display goes and where the caller's keys come from.
struct DisplayLine {
  CallerOutput& output;
  LocalScreen& screen;
  KeyInput& input;
  Terminal& keys;
};

// The pause at a full page, wiped from the line once answered: the
// caller's answer.
char pauseAtPage(const DisplayLine& line) {
  line.output.sendText(kFilePausePrompt);
  const char k = line.keys.getKey();
  for (int i = 0; i < LocalScreen::kColumns && line.screen.cursorColumn() > 1; ++i) line.output.sendText("\b \b");
  line.screen.clearToEndOfLine();
  return k;
}

// Sends the file a character at a time, page by page unless `nonStop`,
// until its end, an 'S' at the pause, or a Ctrl-K or Ctrl-C.
void pageThrough(TextFile& file, bool nonStop, const DisplayLine& line, long accessLevel) {
  int pageLine = 1;
  std::optional<char> previous;
  // The caller's last key during the display, looked at on every pass: a
  // Ctrl-S holds the display until the next key.
  // Intended: a Ctrl-S given as that key is remembered in its turn and holds
  // the display again one character later, as often as it is given.
  std::optional<char> remembered;
  bool stop = false;
  while (!stop && !file.atEnd()) {
    if (previous == '\n') ++pageLine;
    if (pageLine == 24 && !nonStop) {
      pageLine = 1;
      const char k = pauseAtPage(line);
      if (k == 'S' || k == 's') stop = true;
      if (k == 'N' || k == 'n') nonStop = true;
    }
    std::optional<char> c = file.next();
    if (!c) break;
    previous = c;
    const bool skip = line.screen.cursorColumn() == 1 && *c == '@';
    if (skip) skipLineAboveAccess(file, accessLevel, previous);
    if (line.input.keyWaiting()) remembered = line.keys.getKey();
    if (remembered == kCtrlS) remembered = line.keys.getKey();
    if (remembered == kCtrlK || remembered == kCtrlC) return;
    if (!skip) line.output.sendText(std::string_view(&*c, 1));
  }
}

}  // namespace

bool FileDisplay::exists(const std::filesystem::path& name, bool ownOnly) const {
  // Only a regular file exists: a FIFO in a help file's place would hold the
  // door in open() for ever.
  const int fd = openRegularFile(devices_.directory / name, ownOnly ? O_RDONLY | O_NOFOLLOW : O_RDONLY);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void FileDisplay::show(std::string_view baseName, Terminal& keys) {
  const FileOutput unpaged(output_);
  const ChosenFile chosen = chooseVariant(*this, baseName, caller_.graphicsLevel, false).value_or(ChosenFile{});
  TextFile file(devices_.directory / chosen.name, false);
  if (!file.isOpen() || !exists(chosen.name))
    output_.sendLine("File " + std::string(baseName) + " missing - please inform sysop");
  else
    pageThrough(file, chosen.nonStop, {output_, devices_.screen, input_, keys}, caller_.accessLevel);
}

bool FileDisplay::showIfAny(std::string_view baseName, Terminal& keys) {
  const std::optional<ChosenFile> chosen = chooseVariant(*this, baseName, caller_.graphicsLevel, true);
  if (!chosen) return false;
  TextFile file(devices_.directory / chosen->name, true);
  if (!file.isOpen() || file.atEnd()) return false;
  const FileOutput unpaged(output_);
  pageThrough(file, chosen->nonStop, {output_, devices_.screen, input_, keys}, caller_.accessLevel);
  return true;
}

}  // namespace realm
