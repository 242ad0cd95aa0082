// The league's costs: a toss that applies 50 worlds' monthly reports in one
// commit, the hub's fan-out of one packet to 50 members, and a send of a
// thousand letters' packets that piled up (one look at the flow file).

#include <sodium.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "league/commands.hpp"
#include "league/league_files.hpp"
#include "league/packet_intake.hpp"
#include "league/signing.hpp"
#include "league/world_report.hpp"
#include "measure.hpp"

namespace {

using namespace realm::league;

struct World {
  std::string tag;
  PublicKey key{};
  SecretKey secret{};
};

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

// World `from`'s report numbered `sequence`, signed, in `inbound`.
void dropReport(const realm::GameState& game, const World& from, long long sequence,
                const std::filesystem::path& inbound) {
  PacketBody body{.league = "BENCH", .world = from.tag, .sequence = sequence, .date = "2026-12-26",
                  .report = worldReport(game, std::vector<std::string>(40, "A long headline of the month, as most are.")),
                  .letters = {}};
  const std::string text = bodyText(body);
  write(inbound / packetFileName("BENCH", from.tag, sequence),
        envelopeText({.body = text, .signature = signText(text, from.secret)}));
}

}  // namespace

int main() {
  if (sodium_init() < 0) return 1;
  // The commands' log lines are not figures.
  if (!std::freopen("/dev/null", "w", stderr)) return 1;
  realm::SystemClock clock;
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
