// The league's costs: a toss that applies 50 worlds' monthly reports in one
// commit and one of 500 (as packet files, and in one bundle), the hub's
// month (every member's report fanned out to every other member in one
// bundle) at 50, 200 and 500 members with its flushes and bytes written,
// and a send of a thousand letters' packets that piled up (one look at the
// flow file).

#include <sodium.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "league/commands.hpp"
#include "league/league_bundle.hpp"
#include "league/league_files.hpp"
#include "league/packet_intake.hpp"
#include "league/signing.hpp"
#include "league/world_report.hpp"
#include "measure.hpp"
#include "support/flush_counting_file_system.hpp"
#include "platform/files/file_system.hpp"

namespace {

using namespace realm::league;

// One member of the bench's league. The secret half of the key pair is kept beside the public one
// because the bench signs reports in that world's name.
struct World {
  std::string tag;
  PublicKey key{};
  SecretKey secret{};
};

// Makes the parent directories first, so a report can be dropped before its inbound directory
// exists. A file already at the path is overwritten.
void write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A board of a league of `count` worlds (W0 the hub's), playing world
// `own`, its game in `dir`.
LeagueBoard makeBoard(const std::filesystem::path& dir, std::vector<World>& worlds, int count, int own) {
  std::string entries;
  for (int i = 0; i < count; ++i) {
    World world;
    world.tag = "W" + std::to_string(i);
    crypto_sign_keypair(world.key.data(), world.secret.data());
    entries += std::string(i ? "," : "") + "{\"tag\":\"" + world.tag + "\",\"board\":\"Board " + world.tag +
               "\",\"address\":\"21:1/" + std::to_string(i + 1) + "\",\"key\":\"" + keyHex(world.key) + "\"}";
    worlds.push_back(world);
  }
  write(dir / "roster.json", "{\"league\":\"BENCH\",\"name\":\"Bench\",\"hub\":\"W0\",\"worlds\":[" + entries + "]}");
  write(dir / kSettingsFile, "{\"league\":\"BENCH\",\"world\":\"W" + std::to_string(own) +
                                 "\",\"roster\":\"roster.json\",\"secretKey\":\"key\",\"inbound\":\"inbound\","
                                 "\"outbound\":\"outbound\",\"spool\":\"spool\"}");
  std::filesystem::create_directories(dir / "inbound");
  std::filesystem::create_directories(dir / "outbound");
  return *loadLeagueBoard(dir);
}

// World `from`'s report numbered `sequence`, signed.
BundleEntry reportOf(const realm::GameState& game, const World& from, long long sequence) {
  PacketBody body{.league = "BENCH", .world = from.tag, .sequence = sequence, .date = "2026-12-26",
                  .report = worldReport(game, std::vector<std::string>(40, "A long headline of the month, as most are.")),
                  .letters = {}};
  const std::string text = bodyText(body);
  return {.name = packetFileName("BENCH", from.tag, sequence),
          .bytes = envelopeText({.body = text, .signature = signText(text, from.secret)})};
}

// The same, in `inbound`.
void dropReport(const realm::GameState& game, const World& from, long long sequence,
                const std::filesystem::path& inbound) {
  const BundleEntry report = reportOf(game, from, sequence);
  write(inbound / report.name, report.bytes);
}

// A roster of `count` worlds (W0 the hub's) and this board playing world
// `own`, made here rather than read: the benches go past the roster's
// limit of worlds.
LeagueBoard boardInMemory(const std::filesystem::path& dir, std::vector<World>& worlds, int count, int own) {
  LeagueBoard board;
  board.roster.league = "BENCH";
  board.roster.name = "Bench";
  board.roster.hub = "W0";
  for (int i = 0; i < count; ++i) {
    World world;
    world.tag = "W" + std::to_string(i);
    crypto_sign_keypair(world.key.data(), world.secret.data());
    board.roster.worlds.push_back({.tag = world.tag, .board = "Board " + world.tag,
                                   .address = *parseFtnAddress("21:1/" + std::to_string(i + 1)), .key = world.key});
    worlds.push_back(world);
  }
  board.settings.league = "BENCH";
  board.settings.world = "W" + std::to_string(own);
  board.settings.inbound = dir / "inbound";
  board.settings.outbound = dir / "outbound";
  board.settings.spool = dir / "spool";
  std::filesystem::create_directories(board.settings.inbound);
  std::filesystem::create_directories(board.settings.outbound);
  return board;
}

// The system's calls, counting the flushes.

// The bytes this process has handed to write(2) and its kin so far.
long long bytesWritten() {
  std::ifstream io("/proc/self/io");
  for (std::string key; io >> key;) {
    long long value = 0;
    io >> value;
    if (key == "wchar:") return value;
  }
  return 0;
}

// The hub's run of one month of a league of `members` members and the hub:
// every member's report fanned out to every other member.
// Gives its time in ms.
double benchHubMonth(int members, realm::Clock& clock) {
  const std::filesystem::path dir = bench::scratchDirectory();
  realm::GameState game = bench::loadedNewGame();
  std::vector<World> worlds;
  const LeagueBoard board = boardInMemory(dir, worlds, members + 1, 0);
  for (int i = 1; i <= members; ++i) dropReport(game, worlds[i], 1, board.settings.inbound);
  realm::testing::FlushCountingFileSystem counting;
  const realm::SubstituteFileSystem substitute(counting);
  const long long bytesBefore = bytesWritten();
  const double ms = bench::meanMilliseconds(1, [&] {
    runHub(board, clock, RunOptions{.waitSeconds = 0, .busy = {}, .keepDays = kDefaultKeepDays});
  });
  const double megabytes = static_cast<double>(bytesWritten() - bytesBefore) / 1e6;
  const std::string name = "league hub's month of " + std::to_string(members) + " members";
  // Two a member and two a packet, a packet a member.
  const std::string flushGoal = "<= " + std::to_string(4 * members);
  std::size_t left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(board.settings.inbound)) left += entry.is_regular_file();
  bench::report(name.c_str(), ms, "ms", members == 500 ? "< 10000 ms" : "-");
  bench::report((name + ": flushes").c_str(), static_cast<double>(counting.flushes), "", flushGoal.c_str());
  bench::report((name + ": bytes written").c_str(), megabytes, "MB", "one bundle and flow-file lines");
  bench::report((name + ": packets left for a next run").c_str(), static_cast<double>(left), "", "0");
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(game.directory);
  return ms;
}

// A member's toss of the reports of 500 other worlds.
void benchToss500(realm::Clock& clock) {
  realm::GameState game = bench::loadedNewGame();
  std::vector<World> worlds;
  const LeagueBoard board = boardInMemory(game.directory, worlds, 501, 1);
  for (const World& world : worlds)
    if (world.tag != "W1") dropReport(game, world, 1, board.settings.inbound);
  const double ms = bench::meanMilliseconds(1, [&] {
    runToss(board, game.directory, clock, RunOptions{.waitSeconds = 0, .busy = {}, .keepDays = kDefaultKeepDays});
  });
  std::size_t left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(board.settings.inbound)) left += entry.is_regular_file();
  bench::report("league toss of 500 worlds' reports", ms, "ms", "< 1000 ms");
  bench::report("league toss of 500: packets left for a next toss", static_cast<double>(left), "", "0");
  std::filesystem::remove_all(game.directory);
}

// A member's toss of the reports of 500 other worlds in one bundle of the
// hub's.
void benchTossBundle500(realm::Clock& clock) {
  realm::GameState game = bench::loadedNewGame();
  std::vector<World> worlds;
  const LeagueBoard board = boardInMemory(game.directory, worlds, 501, 1);
  std::vector<BundleEntry> reports;
  for (const World& world : worlds)
    if (world.tag != "W1") reports.push_back(reportOf(game, world, 1));
  write(board.settings.inbound / bundleFileName("BENCH", 1), bundleBytes(reports, 0));
  const double ms = bench::meanMilliseconds(1, [&] {
    runToss(board, game.directory, clock, RunOptions{.waitSeconds = 0, .busy = {}, .keepDays = kDefaultKeepDays});
  });
  std::size_t left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(board.settings.inbound)) left += entry.is_regular_file();
  bench::report("league toss of 500 worlds' reports in one bundle", ms, "ms", "< 1000 ms");
  bench::report("league toss of the bundle: files left for a next toss", static_cast<double>(left), "", "0");
  std::filesystem::remove_all(game.directory);
}

}  // namespace

// With a number, only the hub's month of that many members.
int main(int argc, char** argv) {
  if (sodium_init() < 0) return 1;
  // The commands' log lines are not figures.
  if (!std::freopen("/dev/null", "w", stderr)) return 1;
  realm::SystemClock clock;
  if (argc > 1) {
    benchHubMonth(std::atoi(argv[1]), clock);
    return 0;
  }
  {
    realm::GameState game = bench::loadedNewGame();
    std::vector<World> worlds;
    const LeagueBoard board = makeBoard(game.directory, worlds, 51, 1);
    long long sequence = 0;
    const double ms = bench::meanMilliseconds(5, [&] {
      ++sequence;
      for (const World& world : worlds)
        if (world.tag != "W1") dropReport(game, world, sequence, board.settings.inbound);
      runToss(board, game.directory, clock, RunOptions{.waitSeconds = 0, .busy = {}, .keepDays = kDefaultKeepDays});
    });
    bench::report("league toss of 50 worlds' reports (one commit)", ms, "ms", "< 2000 ms");
  }
  {
    realm::GameState game = bench::loadedNewGame();
    std::vector<World> worlds;
    const LeagueBoard board = makeBoard(game.directory, worlds, 52, 0);
    long long sequence = 0;
    const double ms = bench::meanMilliseconds(5, [&] {
      dropReport(game, worlds[1], ++sequence, board.settings.inbound);
      runHub(board, clock, RunOptions{.waitSeconds = 0, .busy = {}, .keepDays = kDefaultKeepDays});
    });
    bench::report("league hub's fan-out of a report to 50 members", ms, "ms", "< 1000 ms");
  }
  benchHubMonth(50, clock);
  const double at200 = benchHubMonth(200, clock);
  const double at500 = benchHubMonth(500, clock);
  bench::report("league hub's month: growth from 200 to 500 members", at500 / at200, "x", "< 3");
  benchToss500(clock);
  benchTossBundle500(clock);
  {
    realm::GameState game = bench::loadedNewGame();
    std::vector<World> worlds;
    const LeagueBoard board = makeBoard(game.directory, worlds, 2, 1);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string secret;
    for (std::uint8_t byte : worlds[1].secret) secret += std::string{kDigits[byte >> 4], kDigits[byte & 15]};
    write(game.directory / "key", secret + "\n");
    ::chmod((game.directory / "key").c_str(), 0600);
    Outbox outbox{.next = 1001, .pending = {}};
    for (long long sequence = 1; sequence <= 1000; ++sequence) {
      PacketBody body{.league = "BENCH", .world = "W1", .sequence = sequence, .date = "2026-12-26", .report = {},
                      .letters = {{.fromNation = 1, .fromName = "Avalon", .toWorld = "W0", .toNation = 1,
                                   .text = "A letter of a piled-up outbox."}}};
      outbox.pending.push_back(bodyText(body));
    }
    write(game.directory / realm::kLeagueOutboxFile, outboxText(outbox));
    const double ms = bench::meanMilliseconds(1, [&] {
      runSend(board, game.directory, clock, RunOptions{.waitSeconds = 0, .busy = {}, .keepDays = kDefaultKeepDays});
    });
    bench::report("league send of 1000 pending packets", ms, "ms", "< 3000 ms");
  }
  return 0;
}
