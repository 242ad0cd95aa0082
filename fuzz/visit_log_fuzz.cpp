// Any bytes as a line of the visit log: the reader never crashes, and an
// entry it reads, written out again, reads back as the same entry.
#include <cstdlib>
#include <string_view>

#include "door/start/visit_log.hpp"

using namespace realm;

namespace {

bool sameEntry(const VisitLogEntry& a, const VisitLogEntry& b) {
  return a.date.year == b.date.year && a.date.month == b.date.month && a.date.day == b.date.day &&
         a.time.hour == b.time.hour && a.time.minute == b.time.minute && a.time.second == b.time.second &&
         a.node == b.node && a.caller == b.caller && a.nation == b.nation && a.nationName == b.nationName &&
         a.ending == b.ending && a.minutes == b.minutes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::optional<VisitLogEntry> entry = parseVisitLogLine(line);
  if (!entry) return 0;
  // The writer shows control characters as '?', so only a line without
  // them must come back whole.
  for (char c : line)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return 0;
  std::string again = visitLogLine(*entry);
  again.pop_back();
  const std::optional<VisitLogEntry> reread = parseVisitLogLine(again);
  if (!reread || !sameEntry(*entry, *reread)) std::abort();
  return 0;
}
