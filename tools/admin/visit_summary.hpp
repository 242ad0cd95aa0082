#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "door/start/visit_log.hpp"
#include "platform/time/clock.hpp"

// The summary of `visits`: REALMHLD.LOG read line by line, per caller the
// visits, their minutes and how they ended, in the log's own words.

namespace realm::admin {

struct CallerVisits {
  long visits = 0;
  long long minutes = 0;
  std::map<std::string, long> endings;  // ending as the log words it -> how many
};

struct VisitSummary {
  std::map<std::string, CallerVisits> callers;  // by the name in the log; "" for runs without a caller
  long unread = 0;                              // lines not of the log's form, or too long to be one
};

// A moment as the log writes it, counted in seconds (for comparisons only).
long long secondsOf(const CalendarDate& date, const TimeOfDay& time);

// Adds the entries of the log at `path` that began at `since` seconds or
// later (every entry when empty). A missing log adds nothing. A log that
// cannot be read stops with RuntimeError naming it.
void addVisitLog(const std::filesystem::path& path, std::optional<long long> since, VisitSummary& summary);

// The summary as the sysop reads it, in UTF-8: callers by name, each with
// its endings, most frequent first.
std::string visitSummaryText(const VisitSummary& summary);

}  // namespace realm::admin
