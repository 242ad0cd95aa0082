#include "admin/visit_summary.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "admin/terminal_text.hpp"
#include "platform/files/regular_file.hpp"
#include "platform/files/runtime_error.hpp"
#include "text/number_format.hpp"

namespace realm::admin {

namespace {

// A line of the log is far shorter; a longer one is no line of it, and is
// skipped without being held.
constexpr std::size_t kLongestLine = 4096;
constexpr std::size_t kBlock = 65536;
// No run lasts longer than a century.
constexpr long long kMostMinutes = 100LL * 365 * 24 * 60 + 25 * 24 * 60;

void addEntry(const VisitLogEntry& entry, VisitSummary& summary) {
  CallerVisits& caller = summary.callers[entry.caller];
  ++caller.visits;
  caller.minutes += entry.minutes;
  ++caller.endings[entry.ending];
}

// A date of the calendar and a time of the day: what the door writes.
bool realMoment(const CalendarDate& date, const TimeOfDay& time) {
  using namespace std::chrono;
  const year_month_day day{year{date.year}, month{static_cast<unsigned>(date.month)},
                           std::chrono::day{static_cast<unsigned>(date.day)}};
  return day.ok() && time.hour < 24 && time.minute < 60 && time.second < 60;
}

std::string counted(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

long long secondsOf(const CalendarDate& date, const TimeOfDay& time) {
  using namespace std::chrono;
  const sys_days day{year{date.year} / month{static_cast<unsigned>(date.month)} / static_cast<unsigned>(date.day)};
  return static_cast<long long>(day.time_since_epoch().count()) * 86400 + time.hour * 3600LL + time.minute * 60LL +
         time.second;
}

void addVisitLog(const std::filesystem::path& path, std::optional<long long> since, VisitSummary& summary) {
  const int fd = openRegularFile(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return;
    throw RuntimeError(errno, kVisitLogFileName);
  }
  auto take = [&](std::string_view line) {
    const std::optional<VisitLogEntry> entry = parseVisitLogLine(line);
    // A damaged line may hold any figure for its minutes; only those a run
    // can have are added, so no total overflows.
    if (!entry || !realMoment(entry->date, entry->time) || entry->minutes < 0 || entry->minutes > kMostMinutes)
      ++summary.unread;
    else if (!since || secondsOf(entry->date, entry->time) >= *since)
      addEntry(*entry, summary);
  };
  std::string line;
  bool overlong = false;
  std::vector<char> block(kBlock);
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw RuntimeError(error, kVisitLogFileName);
    }
    if (n == 0) break;
    for (char c : std::string_view(block.data(), static_cast<std::size_t>(n))) {
      if (c == '\n') {
        if (overlong)
          ++summary.unread;
        else
          take(line);
        line.clear();
        overlong = false;
      } else if (line.size() < kLongestLine) {
        line += c;
      } else {
        overlong = true;
      }
    }
  }
  ::close(fd);
  // A last line without its line end is one a door is still writing, or
  // one cut off: it is no whole entry.
  if (!line.empty() || overlong) ++summary.unread;
}

std::string visitSummaryText(const VisitSummary& summary) {
  std::string text;
  auto addCaller = [&](const std::string& name, const CallerVisits& caller) {
    text += name.empty() ? "(no caller): " + counted(caller.visits, "run", "runs")
                         : shown(name) + ": " + counted(caller.visits, "visit", "visits");
    text += ", " + counted(static_cast<long>(caller.minutes), "minute", "minutes") + "\n";
    std::vector<std::pair<std::string, long>> endings(caller.endings.begin(), caller.endings.end());
    std::stable_sort(endings.begin(), endings.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [ending, count] : endings)
      text += padLeft(std::to_string(count), 8) + "  " + shown(ending) + "\n";
  };
  for (const auto& [name, caller] : summary.callers)
    if (!name.empty()) addCaller(name, caller);
  // Runs without a caller (bulletins, the setup editor, a busy line whose
  // drop file could not be read) come last.
  if (const auto none = summary.callers.find(""); none != summary.callers.end()) addCaller("", none->second);
  if (summary.callers.empty()) text += "No visits.\n";
  if (summary.unread > 0) text += counted(summary.unread, "line", "lines") + " of the log not understood.\n";
  return text;
}

}  // namespace realm::admin
