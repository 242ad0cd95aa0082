#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "world/game_state.hpp"

// The side stores: the message store, the barred-names file and the news
// files. Each operation opens, changes and closes its file at once, so what
// it wrote survives a visit that ends without saving.

namespace realm {

// Stores a message in the first free record of MESSAGES.RLM, or appends it.
void sendMessage(const GameState& state, std::string_view text, int sender, int recipient);

// Appends the identity to TRASHCAN.RLM.
void barCaller(const GameState& state, std::string_view identity);

// Appends a line to THISYEAR.RLM, which must exist.
void writeNews(const GameState& state, std::string_view text);

// Appends the month heading of m (1..12) to THISYEAR.RLM, creating the file
// when it cannot be opened; m of 13 appends nothing.
void startNewsMonth(const GameState& state, int month);

// THISYEAR.RLM becomes LASTYEAR.RLM, and a new THISYEAR.RLM starts with the
// year heading and "JAN".
void startNewsYear(const GameState& state);

// Every record of MESSAGES.RLM in file order. A waiting message whose
// recipient or sender is out of range stops the program.
std::vector<MessageRecord> readMessages(const GameState& state);
// Frees record `index` (0-based) of MESSAGES.RLM in place.
void freeMessage(const GameState& state, long index);

// Every line of a news file. A missing LASTYEAR.RLM (before the first new
// year of a game), or one that is no regular file, reads as an empty paper;
// any other missing file stops.
std::vector<std::string> readNewsFile(const GameState& state, const char* name);

}  // namespace realm
