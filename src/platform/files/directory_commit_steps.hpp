#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/commit_journal.hpp"
#include "platform/files/directory_commit.hpp"

// The steps a directory commit shares between its files: the commit
// itself (directory_commit.cpp), the settle of a kept journal
// (directory_commit_settle.cpp), the making of a journal's changes
// (directory_commit_changes.cpp) and the text journal of version 0.1.0
// (directory_commit_text_journal.cpp).

namespace realm::commit_steps {

inline std::string stagedName(std::string_view name) { return std::string(name) + ".new"; }

// Closes a descriptor however the scope is left.
struct ClosedAtEnd {
  int fd;
  ~ClosedAtEnd() {
    if (fd >= 0) ::close(fd);
  }
};

bool isOneOf(std::string_view name, std::span<const char* const> names);

// The bytes of `fd` from `offset`, `count` of them or fewer at its end.
std::vector<std::uint8_t> readBytesAt(int fd, long long offset, std::size_t count, const std::string& name);

// Makes the journal's changes, in order (directory_commit_changes.cpp says
// how). True when a staged file was renamed.
bool applyChanges(const std::filesystem::path& directory, const std::string& journal,
                  const std::vector<JournalChange>& changes, OpenFiles& files, bool again);
// Whether the changes rename files.
bool replacesFiles(const std::vector<JournalChange>& changes);
// Writes a journal of no changes over the kept journal's start.
void markJournalSettled(int fd, const std::string& journal, bool flush);

// Whether the first bytes of a journal may be a text journal's start (the
// journal is then read whole), and whether a journal is a text one.
bool startsLikeTextJournal(std::string_view head);
bool isTextJournal(std::string_view journal);
// Completes and removes the text journal `text`; one cut short or naming
// a file not of `names` stops with RuntimeError 100 naming the journal.
void settleTextJournal(const std::filesystem::path& directory, const std::string& journal, std::string_view text,
                       std::span<const char* const> names);

// Makes on disk the commit a kept journal holds (directory_commit_settle.cpp).
void settleJournal(const std::filesystem::path& directory, const std::string& journal,
                   std::span<const char* const> names);

}  // namespace realm::commit_steps
