#pragma once
// A monthly turn that changes every file it may: a revolt (news and two
// messages), a message store with a free record, and both papers holding
// news; and a visit's part of it, from the load to the end of the turn.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/files/typed_file.hpp"
#include "support/fixture.hpp"
#include "support/repeating_random.hpp"
#include "turn/daily_maintenance.hpp"
#include "world/side_stores.hpp"
#include "world/world_files.hpp"

namespace realm::testing {

// A game the day after its last turn, in month `month`: region 1 is about
// to revolt (news and two messages), the message store has a free record
// between two waiting ones, and both papers hold news.
inline void writeGameBeforeTheTurn(const std::filesystem::path& directory, int month) {
  GameState state;
  state.directory = directory;
  makeFixtureWorld(state);
  state.world.setMonth(month);
  state.world.setMaintenanceDate("26/12/21");
  state.nation(1).setForce(kTroops, 0);
  state.region(1).setMen(0);
  state.region(1).setWomenAndKids(0);
  state.region(1).setRebelForce(kTroops, 100);
  recomputeWorldPopulation(state);
  writeGameFiles(state);
  // Last year's paper, as the roll-over left it, then this year's.
  TypedFile::create(state.file(kThisYearFile), NewsLine::kSize).close();
  for (std::string_view line : {kYearHeading, std::string_view("JAN"), std::string_view("Last year's story")})
    writeNews(state, line);
  saveWorld(state);
  renameFile(state.file(kThisYearFile), state.file(kLastYearFile));
  TypedFile::create(state.file(kThisYearFile), NewsLine::kSize).close();
  writeNews(state, kYearHeading);
  for (int m = 1; m <= month; ++m) writeNews(state, kMonthNames[static_cast<std::size_t>(m)]);
  writeNews(state, "A story of this year");
  sendMessage(state, "Waiting for C", 2, 3);
  sendMessage(state, "Read already", 2, 4);
  sendMessage(state, "Waiting for E", 2, 5);
  freeMessage(state, 1);
  saveWorld(state);
}

// Grows the stores of a game as years of play do: `lines` more lines of
// this year's news and `messages` more messages waiting for nations that
// never call.
inline void growStores(const std::filesystem::path& directory, int lines, int messages) {
  std::ofstream paper(directory / kThisYearFile, std::ios::binary | std::ios::app);
  for (int i = 0; i < lines; ++i) {
    NewsLine line;
    line.setLine("An old story, number " + std::to_string(i));
    paper.write(reinterpret_cast<const char*>(line.bytes().data()), NewsLine::kSize);
  }
  std::ofstream store(directory / kMessagesFile, std::ios::binary | std::ios::app);
  for (int i = 0; i < messages; ++i) {
    MessageRecord message;
    message.setText("Still waiting, number " + std::to_string(i));
    message.setSender(2);
    message.setRecipient(6 + i % 10);
    store.write(reinterpret_cast<const char*>(message.bytes().data()), MessageRecord::kSize);
  }
}

// What a visit does after its load to the end of the maintenance, on
// 22 December 2026, with the same draws every time: nation 1's caller
// runs the month.
inline void runTheTurn(GameState& state) {
  state.playerNation = 1;
  ScriptTerminal terminal;
  Console console{terminal};
  RepeatingRandom random;
  FakeClock clock;
  clock.date = {2026, 12, 22};
  Game game{state, console, random, clock};
  runDailyMaintenance(game);
}

// The same from the load.
inline void loadAndRunTheTurn(const std::filesystem::path& directory) {
  GameState state;
  state.directory = directory;
  loadWorld(state);
  runTheTurn(state);
}

}  // namespace realm::testing
