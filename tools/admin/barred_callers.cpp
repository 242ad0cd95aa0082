#include "admin/barred_callers.hpp"

#include <algorithm>

#include "console/caller_identity.hpp"
#include "door/dropfiles/drop_line_values.hpp"
#include "platform/files/typed_file.hpp"
#include "world/game_commit.hpp"

namespace realm::admin {

namespace {

// Calls visit(bytes, identity) for every record of TRASHCAN.RLM, a block
// at a time.
template <typename Visit>
void scanBarred(const GameState& state, Visit visit) {
  TypedFile file = TypedFile::openExisting(state.file(kTrashcanFile), TrashcanRecord::kSize);
  file.scan([&](long, std::span<const std::uint8_t> bytes) {
    TrashcanRecord record;
    std::copy(bytes.begin(), bytes.end(), record.bytes().begin());
    visit(bytes, record.callerName());
    return true;
  });
  file.close();
}

bool holdsOne(const std::vector<std::string>& identities, const std::string& identity) {
  return std::find(identities.begin(), identities.end(), identity) != identities.end();
}

// A name as people write it, for comparing: blanks around it dropped, each
// run of blanks inside one blank, ASCII letters upper-cased.
std::string foldedName(std::string_view name) {
  std::string folded;
  for (char c : name) {
    if (c == ' ') {
      if (!folded.empty() && folded.back() != ' ') folded.push_back(' ');
      continue;
    }
    folded.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return folded;
}

constexpr std::string_view kIdentityEnd = " #1";

}  // namespace

std::vector<std::string> barredIdentities(std::string_view name) {
  // The door splits a drop file's name at its first blank and upper-cases
  // both halves; the display name it builds of them holds 25 characters.
  // So a one-word login is "Annie  #1", a blank before the empty last name.
  DoorCaller caller;
  drop_line::splitFullName(name, caller);
  std::vector<std::string> identities{callerIdentity(displayName(caller.firstName, caller.lastName))};
  if (identities.front() != name) identities.emplace_back(name);
  return identities;
}

long countBarred(const GameState& state, const std::vector<std::string>& identities) {
  long count = 0;
  scanBarred(state, [&](std::span<const std::uint8_t>, const std::string& identity) {
    count += holdsOne(identities, identity) ? 1 : 0;
  });
  return count;
}

std::vector<std::string> barredByRealName(const GameState& state, std::string_view realName) {
  const std::string wanted = foldedName(realName);
  std::vector<std::string> found;
  if (wanted.empty()) return found;
  scanBarred(state, [&](std::span<const std::uint8_t>, const std::string& identity) {
    if (found.size() >= 2 || !identity.ends_with(kIdentityEnd)) return;
    if (foldedName(std::string_view(identity).substr(0, identity.size() - kIdentityEnd.size())) == wanted &&
        !holdsOne(found, identity))
      found.push_back(identity);
  });
  return found;
}

long forEachBarred(const GameState& state, const std::function<void(const std::string&)>& visit) {
  long count = 0;
  scanBarred(state, [&](std::span<const std::uint8_t>, const std::string& identity) {
    ++count;
    visit(identity);
  });
  return count;
}

long removeBarred(const GameState& state, const std::vector<std::string>& identities) {
  GameDirectoryCommit commit(state.directory);
  NewFile& kept = commit.stage(kTrashcanFile);
  long removed = 0;
  scanBarred(state, [&](std::span<const std::uint8_t> bytes, const std::string& identity) {
    if (holdsOne(identities, identity))
      ++removed;
    else
      kept.append(bytes);
  });
  if (removed > 0) commit.commit();
  return removed;
}

}  // namespace realm::admin
