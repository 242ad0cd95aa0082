/*
 * Sends a packet's letters for this world as game messages, as far as two limits leave room, and
 * logs the rest as refused. The run's count lives in this object and the day's count in the
 * caller's WorldEntry, so one object must serve a whole toss for the run limit to hold.
 */
#include "league/letter_delivery.hpp"

#include <algorithm>

#include "league/league_files.hpp"
#include "league/world_report.hpp"
#include "world/side_stores.hpp"

namespace realm::league {

long long LetterDelivery::deliver(const CheckedPacket& packet, WorldEntry& from) {
  std::vector<const Letter*> letters;
  for (const Letter& letter : packet.body.letters)
    if (letter.toWorld == board_.settings.world) letters.push_back(&letter);
  if (letters.empty()) return 0;
  if (from.letterDay != today_) {
    from.letterDay = today_;
    from.lettersThatDay = 0;
  }
  const BoardSettings& settings = board_.settings;
  long long& run = thisRun_[packet.body.world];
  // With 3 letters left in the run, 2 left in the day and 5 in the packet, the first 2 go and 3
  // are refused. The floor of 0 covers a limit lowered below what was already sent.
  const long long runRoom = std::max(0LL, settings.lettersPerRun - run);
  const long long dayRoom = std::max(0LL, settings.lettersPerDay - from.lettersThatDay);
  const long long sent = std::min({runRoom, dayRoom, static_cast<long long>(letters.size())});
  // Dereferenced untested: checkPacketText refuses a packet whose world the roster does not list.
  const RosterWorld& world = *board_.roster.world(packet.body.world);
  for (long long i = 0; i < sent; ++i) {
    const Letter& letter = *letters[static_cast<std::size_t>(i)];
    std::string text = letterLabel(letter.fromName, world.board) + letter.text;
    text.resize(std::min(text.size(), kLetterWidth));
    sendMessage(game_, text, kNoSender, letter.toNation);
  }
  run += sent;
  from.lettersThatDay += sent;
  const long long refused = static_cast<long long>(letters.size()) - sent;
  if (refused > 0) {
    // The log names the tighter limit; on a tie, the day's.
    const bool byRun = runRoom < dayRoom;
    // The packet's own name: one that came in a bundle has no file.
    const std::string name = packetFileName(board_.settings.league, packet.body.world, packet.body.sequence);
    log_.line("toss: " + name + ": " + std::to_string(refused) + " of its " +
              std::to_string(letters.size()) + " letter(s) from " + packet.body.world + " refused, over the limit of " +
              std::to_string(byRun ? settings.lettersPerRun : settings.lettersPerDay) +
              (byRun ? " from one world in one toss (lettersPerRun in " : " from one world a day (lettersPerDay in ") +
              kSettingsFile + ")");
  }
  return sent;
}

}  // namespace realm::league
