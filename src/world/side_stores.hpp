#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "world/game_state.hpp"

// The side stores: the message store, the barred-names file and the news
// files. Their writers hold every write in GameState::held for the next
// save (world/world_files.hpp), which commits it with the world; their
// readers read each store as those writes leave it, the file a block at a
// time and then what is held.

namespace realm {

// Stores a message in the first free record of MESSAGES.RLM, or appends it.
void sendMessage(GameState& state, std::string_view text, int sender, int recipient);

// Appends the identity to TRASHCAN.RLM.
void barCaller(GameState& state, std::string_view identity);

// Appends a line to THISYEAR.RLM, which must exist.
void writeNews(GameState& state, std::string_view text);

// Appends the month heading of m (1..12) to THISYEAR.RLM, creating the file
// when there is none; m of 13 appends nothing.
void startNewsMonth(GameState& state, int month);

// THISYEAR.RLM becomes LASTYEAR.RLM, and a new THISYEAR.RLM starts with the
// year heading and "JAN".
void startNewsYear(GameState& state);

// Every record of MESSAGES.RLM in file order, read a block at a time. A
// waiting message whose sender is no nation reads as a notice of the game
// (sender 21); a record whose recipient is outside 0..20 is as it is, and
// waits for no nation.
std::vector<MessageRecord> readMessages(const GameState& state);
// Calls visit(message) for every message waiting for `recipient`, in file
// order, as readMessages gives them, reading the store a block at a time.
void forEachMessageFor(const GameState& state, int recipient, const std::function<void(const MessageRecord&)>& visit);
// The same messages, gathered.
std::vector<MessageRecord> messagesWaitingFor(const GameState& state, int recipient);
// Calls visit(index, record) for every record of MESSAGES.RLM from record
// `from` on, in file order, as stored (no sender named for it); stops when
// visit returns false. Gives the number of records the store holds.
long scanMessageStore(const GameState& state, const std::function<bool(long, const MessageRecord&)>& visit,
                      long from = 0);
// Frees record `index` (0-based, one of the store's) of MESSAGES.RLM in
// place.
void freeMessage(GameState& state, long index);

// Every line of a news file. A missing LASTYEAR.RLM (before the first new
// year of a game), or one that is no regular file, reads as an empty paper;
// any other missing file stops.
std::vector<std::string> readNewsFile(const GameState& state, const char* name);
// Calls visit(line) for every line of a news file after the heading of
// `month` (1..12), to the end of the file; for none when the month has no
// heading or is out of range. The file is read a block at a time and is
// closed while the lines of a block are visited, so the newspaper holds a
// block in memory however long the paper, and no file across a prompt.
void forEachNewsLineFromMonth(const GameState& state, const char* name, int month,
                              const std::function<void(const std::string&)>& visit);
// The same lines, gathered: the first `most` of them, the file read only
// as far as the block that holds the last one.
std::vector<std::string> readNewsFromMonth(const GameState& state, const char* name, int month,
                                           std::size_t most = SIZE_MAX);

}  // namespace realm
