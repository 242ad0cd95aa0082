#include "admin/barred_callers.hpp"

#include <algorithm>

#include "console/caller_identity.hpp"
#include "door/dropfiles/drop_line_values.hpp"
#include "platform/files/typed_file.hpp"
#include "world/game_commit.hpp"

namespace realm::admin {

namespace {

// Calls visit(bytes, barred) for every record of TRASHCAN.RLM, a block at
// a time.
template <typename Visit>
void scanBarred(const GameState& state, const std::vector<std::string>& identities, Visit visit) {
  TypedFile file = TypedFile::openExisting(state.file(kTrashcanFile), TrashcanRecord::kSize);
  file.scan([&](long, std::span<const std::uint8_t> bytes) {
    TrashcanRecord record;
    std::copy(bytes.begin(), bytes.end(), record.bytes().begin());
    const std::string name = record.callerName();
    visit(bytes, std::find(identities.begin(), identities.end(), name) != identities.end());
    return true;
  });
  file.close();
}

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
  scanBarred(state, identities, [&](std::span<const std::uint8_t>, bool barred) { count += barred ? 1 : 0; });
  return count;
}

long removeBarred(const GameState& state, const std::vector<std::string>& identities) {
  GameDirectoryCommit commit(state.directory);
  NewFile& kept = commit.stage(kTrashcanFile);
  long removed = 0;
  scanBarred(state, identities, [&](std::span<const std::uint8_t> bytes, bool barred) {
    if (barred)
      ++removed;
    else
      kept.append(bytes);
  });
  if (removed > 0) commit.commit();
  return removed;
}

}  // namespace realm::admin
