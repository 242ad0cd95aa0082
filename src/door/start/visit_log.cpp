#include "door/start/visit_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/files/regular_file.hpp"
#include "platform/pc/cp437.hpp"
#include "text/log_text.hpp"

namespace realm {

namespace {

// A text of the game (code page 437: a name from a drop file, a nation's
// name) as the log writes it: UTF-8, each control character as '?'.
std::string oneLine(std::string_view cp437) { return printableLogText(cp437HighToUtf8(cp437)); }

// A line as the log's entries hold it, in code page 437: a line of UTF-8
// translated back; a line that is no UTF-8 was written before the log was,
// with the drop file's bytes as they came.
std::string codePage437Line(std::string_view line) {
  if (!isWellFormedUtf8(line)) return std::string(line);
  std::string out;
  for (std::size_t at = 0; at < line.size();) {
    const char32_t point = nextUtf8(line, at).point;
    if (point < 0x80)
      out += static_cast<char>(point);
    else if (const std::optional<unsigned char> byte = cp437HighByte(point))
      out += static_cast<char>(*byte);
    else
      out += '?';
  }
  return out;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

std::string twoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// Takes a number of `digits` digits (any count when 0) off the front of
// `text`, with a minus sign when `sign` allows one.
template <typename Number>
bool takeNumber(std::string_view& text, Number& value, std::size_t digits = 0, bool sign = false) {
  // The minus sign is not counted as a digit: "-1" gives first 1 and length 2, one digit.
  std::size_t length = sign && !text.empty() && text.front() == '-' ? 1 : 0;
  const std::size_t first = length;
  while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
  // The whole run of digits is measured, so with `digits` 2 "07-" passes and "123" fails rather
  // than yielding 12.
  if (length == first || (digits != 0 && length - first != digits)) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + length, value);
  // A number too large for its type ends here as a failure, with `text` still untouched.
  if (error != std::errc() || end != text.data() + length) return false;
  text.remove_prefix(length);
  return true;
}

bool takeText(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

// " nation N NAME" (after the caller's two blanks): the number and the name.
bool readNation(std::string_view text, VisitLogEntry& entry) {
  // The log names no nation 0: a visit without one says "no nation".
  if (!takeText(text, "nation ") || !takeNumber(text, entry.nation) || entry.nation == 0) return false;
  // A number with nothing after it is accepted and leaves the name empty.
  if (text.empty()) return true;
  if (!takeText(text, " ")) return false;
  entry.nationName = std::string(text);
  return true;
}

}  // namespace

void nameCaller(VisitLogEntry& entry, const DoorCaller& caller) {
  entry.node = caller.nodeNumber;
  // A one-word login has no last name, and no blank after its first.
  entry.caller = caller.lastName.empty() ? caller.firstName : caller.firstName + " " + caller.lastName;
}

std::string visitLogLine(const VisitLogEntry& entry) {
  std::string line = std::to_string(entry.date.year) + "-" + twoDigits(entry.date.month) + "-" +
                     twoDigits(entry.date.day) + " " + twoDigits(entry.time.hour) + ":" +
                     twoDigits(entry.time.minute) + ":" + twoDigits(entry.time.second);
  line += "  node " + std::to_string(entry.node);
  line += "  " + (entry.caller.empty() ? std::string("(no caller)") : oneLine(entry.caller));
  line += entry.nation == 0 ? std::string("  no nation")
                            : "  nation " + std::to_string(entry.nation) + " " + oneLine(entry.nationName);
  line += "  " + oneLine(entry.ending);
  line += "  " + std::to_string(entry.minutes) + " min\n";
  return line;
}

std::optional<VisitLogEntry> parseVisitLogLine(std::string_view line) {
  VisitLogEntry entry;
  const std::string held = codePage437Line(line);
  std::string_view text = held;
  const bool stamped = takeNumber(text, entry.date.year) && takeText(text, "-") &&
                       takeNumber(text, entry.date.month, 2) && takeText(text, "-") &&
                       takeNumber(text, entry.date.day, 2) && takeText(text, " ") &&
                       takeNumber(text, entry.time.hour, 2) && takeText(text, ":") &&
                       takeNumber(text, entry.time.minute, 2) && takeText(text, ":") &&
                       takeNumber(text, entry.time.second, 2) && takeText(text, "  node ") &&
                       takeNumber(text, entry.node, 0, true) && takeText(text, "  ");
  if (!stamped || !text.ends_with(" min")) return std::nullopt;
  text.remove_suffix(4);
  const std::size_t minutesAt = text.rfind("  ");
  if (minutesAt == std::string_view::npos) return std::nullopt;
  std::string_view minutes = text.substr(minutesAt + 2);
  if (!takeNumber(minutes, entry.minutes, 0, true) || !minutes.empty()) return std::nullopt;
  text = text.substr(0, minutesAt);
  const std::size_t endingAt = text.rfind("  ");
  if (endingAt == std::string_view::npos) return std::nullopt;
  entry.ending = std::string(text.substr(endingAt + 2));
  text = text.substr(0, endingAt);
  // The caller, then "  no nation" or the first "  nation N" that reads.
  std::size_t nationAt = std::string_view::npos;
  if (text.ends_with("  no nation")) {
    nationAt = text.size() - 11;
  } else {
    for (std::size_t at = text.find("  nation "); at != std::string_view::npos; at = text.find("  nation ", at + 1)) {
      if (readNation(text.substr(at + 2), entry)) {
        nationAt = at;
        break;
      }
    }
  }
  if (nationAt == std::string_view::npos) return std::nullopt;
  // Older logs wrote a one-word login with a blank after it.
  const std::string_view caller = withoutTrailingBlanks(text.substr(0, nationAt));
  entry.caller = caller == "(no caller)" ? "" : std::string(caller);
  return entry;
}

bool appendVisitLog(const std::filesystem::path& gameDirectory, const VisitLogEntry& entry) {
  const std::string line = visitLogLine(entry);
  const std::filesystem::path path = gameDirectory / kVisitLogFileName;
  // A hard link planted in the log's place would carry its lines to a file
  // elsewhere; like a symlink, it is refused.
  const int fd = openOwnFile(path, O_WRONLY | O_APPEND | O_CREAT);
  // errno is saved at once, before a later call can change it.
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    // One write of the whole line: O_APPEND keeps it whole beside another
    // door's line.
    const ssize_t n = ::write(fd, line.data(), line.size());
    // A short write sets no errno, so it is reported as a full disk.
    if (n != static_cast<ssize_t>(line.size())) error = n < 0 ? errno : ENOSPC;
    ::close(fd);
  }
  if (error == 0) return true;
  std::cerr << "realmholds: cannot write " << kVisitLogFileName << ": " << std::strerror(error) << "\n";
  return false;
}

}  // namespace realm
