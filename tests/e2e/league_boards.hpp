#pragma once
// Boards of a league for the end-to-end tests: each a game directory made by
// the new-game program, its key pair made by realmholds-league keygen, its
// LEAGUE.CFG, the league's roster, and binkd's directories and its own
// configuration. The first board is the hub's. A member polls the hub with
// `binkd -p -P ADDRESS`; the hub answers as binkd answers a call handed
// over by inetd (`binkd -i`), on a connection the test accepted from its
// own loopback listener, so no port is ever guessed.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "league/league_bundle.hpp"
#include "league/league_state.hpp"
#include "league/packet.hpp"
#include "support/caller_line.hpp"
#include "support/child_process.hpp"
#include "support/fixture.hpp"
#include "visit_steps.hpp"
#include "world/game_commit.hpp"
#include "world/game_state.hpp"
#include "world/world_files.hpp"

namespace realm::e2e {

inline const std::string kLeagueProgram = REALM_BINARY_DIR "/realmholds-league";

struct LeagueNode {
  std::string tag;
  std::string board;
  std::string address;
  std::filesystem::path root;
  std::filesystem::path game() const { return root / "game"; }
  std::filesystem::path inbound() const { return root / "inbound"; }
  std::filesystem::path outbound() const { return root / "outbound"; }
  std::filesystem::path spool() const { return root / "spool"; }
  std::filesystem::path binkdConfig() const { return root / "binkd.conf"; }
  std::string log() const { return fileText(spool() / "league.log"); }
};

inline const char* const kTags[] = {"ONE", "TWO", "THREE", "FOUR"};
inline const char* const kBoards[] = {"Hub Hollow BBS", "Second Sight", "Third Rail", "Fourth Wall"};

// The roster of `nodes` with their public keys.
inline std::string rosterText(const std::vector<LeagueNode>& nodes, const std::vector<std::string>& keys,
                              const std::string& league = "ATLAS") {
  std::string worlds;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    worlds += std::string(i ? ",\n" : "") + "    {\"tag\": \"" + nodes[i].tag + "\", \"board\": \"" + nodes[i].board +
              "\", \"address\": \"" + nodes[i].address + "\", \"key\": \"" + keys[i] + "\"}";
  return "{\n  \"league\": \"" + league + "\",\n  \"name\": \"The Atlas League\",\n  \"hub\": \"" + nodes[0].tag +
         "\",\n  \"worlds\": [\n" + worlds + "\n  ]\n}\n";
}

// The entries of the bundle `bundle`, and the names of the packets it
// holds, in its order; none when it is no bundle.
inline std::vector<league::BundleEntry> bundleEntries(const std::filesystem::path& bundle) {
  auto read = league::readBundle(bundle, {.maxEntries = 10000, .maxEntryBytes = 1 << 20, .maxFileBytes = 1 << 30});
  auto* entries = std::get_if<std::vector<league::BundleEntry>>(&read);
  return entries ? std::move(*entries) : std::vector<league::BundleEntry>{};
}
inline std::vector<std::string> packetsInBundle(const std::filesystem::path& bundle) {
  std::vector<std::string> names;
  for (const league::BundleEntry& entry : bundleEntries(bundle)) names.push_back(entry.name);
  return names;
}
// The bundles in `folder`, by name.
inline std::vector<std::filesystem::path> bundlesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> bundles;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    if (entry.path().filename().string().ends_with(league::kBundleExtension)) bundles.push_back(entry.path());
  std::sort(bundles.begin(), bundles.end());
  return bundles;
}

// The names of the packets the files of `folder` hold: each packet, and
// each packet of each bundle.
inline std::vector<std::string> packetsIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(league::kBundleExtension)) {
      for (std::string& inside : packetsInBundle(entry.path())) names.push_back(std::move(inside));
    } else if (name.ends_with(".rlp")) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The outbox of the world `world` of the league ATLAS in the game `game`,
// as turns and visits leave it: its packets numbered `from` to `to`, a
// letter each to nation 1 of the world `toWorld`.
inline void writeOutbox(const std::filesystem::path& game, const std::string& world, long long from, long long to,
                        const std::string& toWorld) {
  league::Outbox outbox{.next = to + 1, .pending = {}};
  for (long long sequence = from; sequence <= to; ++sequence) {
    league::PacketBody body{.league = "ATLAS", .world = world, .sequence = sequence, .date = "2026-12-26",
                            .report = {}, .letters = {}};
    body.letters.push_back({.fromNation = 1, .fromName = "Avalon", .toWorld = toWorld, .toNation = 1,
                            .text = "letter " + std::to_string(sequence)});
    outbox.pending.push_back(league::bodyText(body));
  }
  writeFile(game / kLeagueOutboxFile, league::outboxText(outbox));
}

class LeagueBoards {
 public:
  // `count` boards, the first the hub's.
  explicit LeagueBoards(std::size_t count) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
      LeagueNode node{kTags[i], kBoards[i], "21:1/" + std::to_string(i + 1), dir_.path() / kTags[i]};
      for (const char* sub : {"inbound", "unsecure", "outbound", "spool", "binkd-temp"})
        std::filesystem::create_directories(node.root / sub);
      prepareGame(node.game());
      const testing::ProgramRun keygen = testing::runProgram({kLeagueProgram, "keygen", (node.root / "secret.key").string()});
      EXPECT_EQ(keygen.status, 0) << testing::describe(keygen);
      keys.push_back(keygen.output.substr(0, 64));
      nodes_.push_back(node);
    }
    for (const LeagueNode& node : nodes_) {
      writeFile(node.root / "roster.json", rosterText(nodes_, keys));
      writeFile(node.game() / "LEAGUE.CFG", "{\n  \"league\": \"ATLAS\",\n  \"world\": \"" + node.tag +
                                                "\",\n  \"roster\": \"../roster.json\",\n  \"secretKey\": \"../secret.key\",\n"
                                                "  \"inbound\": \"../inbound\",\n  \"outbound\": \"../outbound\",\n"
                                                "  \"spool\": \"../spool\",\n  \"silentDays\": 30\n}\n");
      writeFile(node.binkdConfig(), binkdConfig(node));
    }
  }

  LeagueNode& node(std::size_t i) { return nodes_.at(i); }
  std::size_t size() const { return nodes_.size(); }

  // realmholds-league with `arguments` in the game directory of board `i`.
  testing::ProgramRun league(std::size_t i, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), kLeagueProgram);
    return testing::runProgram(arguments, {}, testing::kStepMs, node(i).game());
  }
  void leagueOk(std::size_t i, const std::vector<std::string>& arguments) {
    const testing::ProgramRun run = league(i, arguments);
    EXPECT_EQ(run.status, 0) << arguments[0] << " on " << node(i).tag << ": " << testing::describe(run);
  }

  // Member `i` polls the hub: one binkp session each way, to its end.
  void poll(std::size_t i) {
    ASSERT_TRUE(listener_.listening());
    testing::Child member({.arguments = {"binkd", "-p", "-P", nodes_[0].address, node(i).binkdConfig().string()},
                           .directory = node(i).root});
    const int call = listener_.accept(testing::kStepMs);
    ASSERT_GE(call, 0) << node(i).tag << "'s binkd never called: " << member.describe();
    testing::Child hub({.arguments = {"binkd", "-i", nodes_[0].binkdConfig().string()},
                        .directory = nodes_[0].root,
                        .descriptors = {{0, call}, {1, call}}});
    ::close(call);
    EXPECT_TRUE(member.endWithin(testing::kStepMs).exitedWith(0)) << member.describe();
    EXPECT_TRUE(hub.endWithin(testing::kStepMs).exitedWith(0)) << hub.describe();
  }

  // A visit on board `i` that runs a month (the world's maintenance date
  // is cleared first), types `atMenu` steps at the department menu and
  // quits; gives what the caller saw.
  std::string playMonth(std::size_t i, const std::vector<VisitStep>& atMenu = {}) {
    GameState state;
    state.directory = node(i).game();
    loadWorld(state);
    state.world.setMaintenanceDate("");
    saveWorld(state);
    return visit(i, atMenu);
  }
  // A visit on board `i` without a month; `atMenu` starts at the
  // department menu.
  std::string visit(std::size_t i, const std::vector<VisitStep>& atMenu = {}) {
    DoorVisit door = startDoor(node(i).game());
    Connection& caller = door.caller();
    caller.answerMoreWith(" ");
    EXPECT_TRUE(caller.waitFor("(-*-)")) << door.describe();
    caller.type("x");
    EXPECT_TRUE(caller.waitUntil([&](const std::string&) {
      return caller.plain().find("take control of it? ") != std::string::npos ||
             caller.plain().find("W,?] ") != std::string::npos;
    })) << door.describe();
    if (caller.plain().find("take control of it? ") != std::string::npos) caller.type("Y");
    EXPECT_TRUE(caller.waitFor("W,?] ")) << door.describe();
    // At the department menu: the steps, then back to it.
    for (const VisitStep& step : atMenu) {
      EXPECT_TRUE(caller.waitFor(step.prompt)) << step.prompt << "\n" << door.describe();
      caller.type(step.keys);
    }
    if (!atMenu.empty()) {
      EXPECT_TRUE(caller.waitFor("W,?] ")) << door.describe();
    }
    caller.type("QY");
    EXPECT_TRUE(door.end(testing::kStepMs).exitedWith(0)) << door.describe();
    return caller.plain();
  }

  // Board `i`'s outbox, as turns and visits leave it: its packets numbered
  // `from` to `to`, a letter each to nation 1 of the world `toWorld`.
  void fillOutbox(std::size_t i, long long from, long long to, const std::string& toWorld) {
    writeOutbox(node(i).game(), node(i).tag, from, to, toWorld);
  }

  // The nation the test's caller rules on board `i`.
  int callersNation(std::size_t i) {
    GameState state;
    state.directory = node(i).game();
    loadWorld(state);
    for (int n = 1; n <= kNations; ++n)
      if (state.nation(n).leaderName() != kLeaderless) return n;
    return 0;
  }

 private:
  std::string binkdConfig(const LeagueNode& node) const {
    std::string text = "domain fidonet " + node.outbound().string() + " 21\naddress " + node.address +
                       "@fidonet\nsysname \"" + node.board + "\"\nsysop \"Sysop\"\nlocation \"Loopback\"\n"
                       "nodeinfo 115200,TCP,BINKP\ninbound " + node.inbound().string() + "\ninbound-nonsecure " +
                       (node.root / "unsecure").string() + "\ntemp-inbound " + (node.root / "binkd-temp").string() +
                       "\nlog " + (node.root / "binkd.log").string() + "\nloglevel 4\nconlog 0\nkill-old-bsy 43200\n";
    if (&node == &nodes_[0]) {
      for (std::size_t i = 1; i < nodes_.size(); ++i)
        text += "node " + nodes_[i].address + "@fidonet - pass" + nodes_[i].tag + "\n";
    } else {
      text += "node " + nodes_[0].address + "@fidonet 127.0.0.1:" + std::to_string(listener_.port()) + " pass" +
              node.tag + "\n";
    }
    return text;
  }

  testing::TempDir dir_;
  testing::Listener listener_;
  std::vector<LeagueNode> nodes_;
};

}  // namespace realm::e2e
