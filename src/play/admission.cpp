#include "play/admission.hpp"

#include <algorithm>

#include "platform/files/typed_file.hpp"
#include "world/held_writes.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm {

bool isBarred(const GameState& state, std::string_view identity) {
  // Read a block at a time, so the file's size never lifts the visit's
  // memory.
  TypedFile file = TypedFile::openExisting(state.file(kTrashcanFile), TrashcanRecord::kSize);
  bool barred = false;
  file.scan([&](long, std::span<const std::uint8_t> bytes) {
    TrashcanRecord record;
    std::copy(bytes.begin(), bytes.end(), record.bytes().begin());
    barred = record.callerName() == identity;
    return !barred;
  }, 0, state.endIfCallerGone);
  file.close();
  // And the names barred since the last save.
  return barred || std::any_of(state.held.barred.begin(), state.held.barred.end(),
                               [&](const TrashcanRecord& record) { return record.callerName() == identity; });
}

int deliverMessages(Game& game, int recipient) {
  int delivered = 0;
  GameState& state = game.state;
  // The whole store is read: where its first free record lies (after this
  // delivery) is known for the messages sent later in the visit.
  long firstFree = -1;
  const long stored = scanMessageStore(state, [&](long index, const MessageRecord& record) {
    if ((record.recipient() == kFreeRecord || record.recipient() == recipient) && firstFree < 0) firstFree = index;
    // A record for no nation (outside 0..20) never matches and stays as it
    // is; each message is checked before it is shown and freed.
    if (record.recipient() != recipient) return true;
    const int sender = namedSender(record);
    if (sender != kNoSender) game.console.printLine("Message from " + state.nation(sender).nationName() + ":");
    game.console.printLine(record.text());
    game.console.printLine("-----");
    // Freed with the visit's save; a delivery of more messages than a
    // visit holds saves the world and the frees so far, as the menu would.
    freeMessage(state, index);
    if (heldRecordBytes(state.held) > kMostHeldBytes) saveWorld(state);
    ++delivered;
    return true;
  });
  state.messagesBusyBelow = firstFree < 0 ? stored : firstFree;
  return delivered;
}

namespace {

// Offers the first leaderless nation; true when the caller took it.
bool offerLeaderlessNation(Game& game, std::string_view identity) {
  int offered = 0;
  for (int n = 1; n <= kNations && offered == 0; ++n)
    if (game.state.nation(n).leaderName() == kLeaderless) offered = n;
  Console& con = game.console;
  if (offered == 0) {
    con.printLine("Sorry, all twenty nations are taken.  Try again some other time.");
    game.refusal = "every nation taken";
    return false;
  }
  con.clearScreen();
  con.setColour(15);
  con.printLine(game.state.nation(offered).nationName() +
                " is leaderless, and controls the following regions:");
  con.newLine();
  for (int r = 1; r <= kRegions; ++r) {
    if (game.state.region(r).owner() != offered) continue;
    con.setColour(2);
    con.printLine("   " + game.state.region(r).regionName());
  }
  con.newLine();
  con.setColour(7);
  con.question("Do you wish to take control of it? ");
  if (!con.askYesNo()) {
    con.printLine("Beggars can't be choosers. . . ");
    game.refusal = "declined the nation offered";
    return false;
  }
  game.state.nation(offered).setLeaderName(identity);  // kept to 25 characters
  game.state.playerNation = offered;
  return true;
}

}  // namespace

int nationRuledBy(const GameState& state, std::string_view identity) {
  // Mended: a stored leaderName holds at most 25 characters, so a longer
  // identity never matched and such a caller was offered a new nation on
  // every visit. The identity is compared cut to 25 characters.
  const std::string_view stored = identity.substr(0, 25);
  int ruled = 0;
  for (int n = 1; n <= kNations; ++n)
    if (state.nation(n).leaderName() == stored) ruled = n;  // the last one, as admission always took
  return ruled;
}

void noteRealNameRuler(Game& game, std::string_view identity) {
  if (game.realNameIdentity.empty() || !game.tellSysop || nationRuledBy(game.state, identity) != 0) return;
  const int ruled = nationRuledBy(game.state, game.realNameIdentity);
  if (ruled == 0) return;
  game.tellSysop("The caller's real name, " + game.realNameIdentity + ", rules nation " + std::to_string(ruled) +
                 " " + game.state.nation(ruled).nationName() +
                 "; a game begun under real names needs --identity=real.");
}

bool admitCaller(Game& game, std::string_view identity, bool barred) {
  if (barred) {
    game.console.printLine("You'll have to wait until the next game starts, sorry.");
    game.refusal = "barred until the next game";
    return false;
  }
  if (const int ruled = nationRuledBy(game.state, identity); ruled != 0) {
    game.state.playerNation = ruled;
    return true;
  }
  return offerLeaderlessNation(game, identity);
}

}  // namespace realm
