// The world page laid out by headless Chromium at a desktop's width and at
// a phone's, with nation names of the full 25 characters and the widest
// figures, in a league whose boards have names of 25 characters and whose
// worlds are worth the most and the least a report carries: the page is shown
// in a frame of each width, a script beside the frame writes the boxes the
// browser drew for the page's text and bars into its own page, Chromium
// dumps that page, and the boxes are checked here. Pictures of the page at
// both widths are left in the build directory to look at
// (world-page-1280.png, world-page-390.png).

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game_directory.hpp"
#include "headless_chromium.hpp"
#include "support/fixture.hpp"
#include "text/number_format.hpp"
#include "league/league_state.hpp"
#include "league/packet.hpp"
#include "world/game_commit.hpp"
#include "world/world_files.hpp"

namespace realm::e2e {
namespace {

// The page in a frame exactly `width` CSS pixels wide (headless Chromium's
// window is never narrower than 500), as a phone of that width lays it out
// by the page's own viewport line; the frame is `height` tall and never
// scrolls (a scroll bar would take its width from the page).
std::string framed(const std::string& page, int width, int height, const std::string& script) {
  std::string source;
  for (char c : page) source += c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>framed</title>"
         "<style>html,body{margin:0;overflow:hidden}iframe{display:block;border:0}</style></head><body>"
         "<iframe id=\"page\" scrolling=\"no\" style=\"width:" + std::to_string(width) + "px;height:" + std::to_string(height) +
         "px\" srcdoc=\"" + source + "\"></iframe>\n" + script + "</body></html>\n";
}

// Run once the frame has loaded (before the window's own load, which waits
// for it, and so before Chromium dumps the page): one line per box, in CSS
// pixels of the frame.
//   viewport WIDTH SCROLLWIDTH HEIGHT
//   text L T R B           a line's run of one text node
//   bar L T R B            a bar of the chart
//   chart L T R B          the whole chart
//   row NAME BAR FIGURE T  one nation of the chart: the boxes of its name's
//                          text, of its bar (or "none") and of its figure,
//                          and the figure's text
//   table L T R B          a table (the league's: "league L T R B")
//   cell L T R B           a cell of any table
constexpr const char* kMeasure = R"(<script>
document.getElementById('page').addEventListener('load', function () {
  const doc = this.contentDocument;
  const lines = [];
  const box = (r) => [r.left, r.top, r.right, r.bottom].map((v) => v.toFixed(2)).join(' ');
  const textBox = (node) => { const range = doc.createRange(); range.selectNodeContents(node); return range; };
  const root = doc.documentElement;
  const height = Math.ceil(root.getBoundingClientRect().height);
  lines.push('viewport ' + root.clientWidth + ' ' + root.scrollWidth + ' ' + height);
  const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.textContent.trim()) continue;
    for (const r of textBox(node).getClientRects()) if (r.width > 0 && r.height > 0) lines.push('text ' + box(r));
  }
  doc.querySelectorAll('svg.bar').forEach((bar) => lines.push('bar ' + box(bar.getBoundingClientRect())));
  doc.querySelectorAll('.chart').forEach((chart) => lines.push('chart ' + box(chart.getBoundingClientRect())));
  doc.querySelectorAll('table').forEach((table) =>
    lines.push((table.classList.contains('league') ? 'league ' : 'table ') + box(table.getBoundingClientRect())));
  doc.querySelectorAll('td, th').forEach((cell) => {
    const r = cell.getBoundingClientRect();
    if (r.width > 0 && r.height > 0) lines.push('cell ' + box(r));
  });
  doc.querySelectorAll('.chart dt').forEach((dt) => {
    const bar = dt.nextElementSibling.querySelector('svg.bar');
    const figure = dt.nextElementSibling.querySelector('.figure');
    lines.push('row ' + box(textBox(dt).getBoundingClientRect()) + ' ' +
               (bar ? box(bar.getBoundingClientRect()) : 'none') + ' ' +
               box(textBox(figure).getBoundingClientRect()) + ' ' + figure.textContent);
  });
  const out = document.createElement('pre');
  out.id = 'layout';
  out.textContent = lines.join('\n');
  document.body.appendChild(out);
});
</script>
)";

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
};

// Boxes that only touch, or share a rounding's half pixel, do not overlap.
constexpr double kSlack = 0.5;

bool overlap(const Box& a, const Box& b) {
  return a.left < b.right - kSlack && b.left < a.right - kSlack && a.top < b.bottom - kSlack &&
         b.top < a.bottom - kSlack;
}
bool sameRow(const Box& a, const Box& b) { return a.top < b.bottom && b.top < a.bottom; }

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.left << "," << b.top << " " << b.right << "," << b.bottom << "]";
}

struct ChartRow {
  Box name;
  bool hasBar = false;
  Box bar;
  Box figure;
  std::string figureText;
};

struct Layout {
  double viewport = 0, scrollWidth = 0, height = 0;
  std::vector<Box> texts;
  std::vector<Box> bars;
  Box chart;
  std::vector<ChartRow> rows;
  std::vector<Box> tables;
  bool hasLeague = false;
  Box league;
  std::vector<Box> cells;
};

Box readBox(std::istream& in) {
  Box b;
  in >> b.left >> b.top >> b.right >> b.bottom;
  return b;
}

// The measuring script's lines from the page Chromium dumped.
Layout readLayout(const std::string& dump) {
  Layout layout;
  const std::size_t start = dump.find("<pre id=\"layout\">");
  if (start == std::string::npos) return layout;
  std::istringstream lines(dump.substr(start + 17, dump.find("</pre>", start) - start - 17));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "viewport") {
      in >> layout.viewport >> layout.scrollWidth >> layout.height;
    } else if (kind == "text") {
      layout.texts.push_back(readBox(in));
    } else if (kind == "bar") {
      layout.bars.push_back(readBox(in));
    } else if (kind == "chart") {
      layout.chart = readBox(in);
    } else if (kind == "table") {
      layout.tables.push_back(readBox(in));
    } else if (kind == "league") {
      layout.hasLeague = true;
      layout.league = readBox(in);
      layout.tables.push_back(layout.league);
    } else if (kind == "cell") {
      layout.cells.push_back(readBox(in));
    } else if (kind == "row") {
      ChartRow row;
      row.name = readBox(in);
      row.hasBar = in >> std::ws && in.peek() != 'n';
      if (row.hasBar)
        row.bar = readBox(in);
      else
        in >> kind;  // "none"
      row.figure = readBox(in);
      in >> row.figureText;
      layout.rows.push_back(row);
    }
  }
  return layout;
}

// Twenty names of 25 characters, each the longest a nation's name may be:
// unbroken runs of the widest letters, names with blanks, and a letter of
// code page 437's upper half.
std::string longName(int n) {
  const char* kStems[] = {"WWWWWWWWWWWWWWWWWWWWWWW", "Grand Duchy of Westmarch", "MMMMMMMMMMMMMMMMMMMMMMM",
                          "Caf\x82 Republic of Mmmmmm"};
  std::string name = std::string(kStems[n % 4]).substr(0, 23);
  name.resize(23, ' ');
  return name + twoDigits(std::to_string(n));
}

// The league's boards: the widest tags, board names of 25 characters, and
// worlds worth the most and the least a report carries (twenty nations of
// 10^15 either way), one silent since long ago, one without a report.
constexpr long long kMostWorth = 1'000'000'000'000'000LL;
const char* const kLeagueTags[] = {"WWWWWWW1", "WWWWWWW2", "MMMMMMM3", "MMMMMMM4"};
const char* const kLeagueBoards[] = {"WWWWWWWWWWWWWWWWWWWWWWWWW", "The Long Distance Dial-Up",
                                     "MMMMMMMMMMMMMMMMMMMMMMMMM", "Caf\xc3\xa9 of the Westlands BBS"};

std::string leagueReport(int world, const std::string& date, long long worth) {
  league::PacketBody body{.league = "ATLAS", .world = kLeagueTags[world], .sequence = 1, .date = date,
                          .report = league::WorldReport{.month = 12, .year = 65535, .nations = {}, .headlines = {}},
                          .letters = {}};
  for (int n = 1; n <= kNations; ++n)
    body.report->nations.push_back({.number = n, .name = longName(n), .ruler = std::nullopt, .regions = 4,
                                    .worth = worth, .population = 0});
  return league::bodyText(body);
}

void writeLeague(const std::filesystem::path& game) {
  std::string worlds;
  for (int i = 0; i < 4; ++i)
    worlds += std::string(i ? ",\n" : "") + "{\"tag\": \"" + kLeagueTags[i] + "\", \"board\": \"" + kLeagueBoards[i] +
              "\", \"address\": \"21:1/" + std::to_string(i + 1) + "\", \"key\": \"" + std::string(63, 'a') + std::to_string(i) + "\"}";
  writeFile(game / "roster.json", "{\"league\": \"ATLAS\", \"name\": \"The Atlas League of the Long Distance Boards\", "
                                  "\"hub\": \"WWWWWWW1\", \"worlds\": [\n" + worlds + "\n]}\n");
  writeFile(game / "LEAGUE.CFG", "{\"league\": \"ATLAS\", \"world\": \"WWWWWWW1\", \"roster\": \"roster.json\", "
                                 "\"secretKey\": \"secret.key\", \"inbound\": \"in\", \"outbound\": \"out\", "
                                 "\"spool\": \"spool\"}\n");
  league::LeagueState state;
  const std::string reports[] = {leagueReport(0, "2999-12-31", -kMostWorth), leagueReport(1, "2999-12-31", kMostWorth),
                                 leagueReport(2, "2000-01-01", kMostWorth - 1)};
  for (int i = 0; i < 3; ++i) state.worlds[kLeagueTags[i]] = {.sequence = 1, .reportText = reports[i], .report = std::nullopt};
  writeFile(game / kLeagueStateFile, league::leagueStateText(state));
}

struct WorldPageLayout : ::testing::Test {
  testing::TempDir game;
  testing::TempDir scratch;
  GameState state;
  std::filesystem::path page;
  double most = 0;  // the largest worth

  void SetUp() override {
    ASSERT_TRUE(testing::programFound(kChromium)) << kChromiumMissing;
    writeNewGame(game.path(), 29);
    state.directory = game.path();
    loadWorld(state);
    for (int n = 1; n <= kNations; ++n) {
      state.nation(n).setNationName(longName(n));
      ASSERT_EQ(state.nation(n).nationName().size(), 25u);
      // Worths spread wide up to the widest figures, one nation deep in
      // debt (no bar).
      state.nation(n).setTreasury(n == 7 ? -1e15 : 1e15 * n * n / 400);
    }
    saveWorld(state);
    writeLeague(game.path());
    for (int n = 1; n <= kNations; ++n) most = std::max(most, nationWorth(state, n));
    // A BBS name of the full 70 characters.
    writeFile(game.path() / "Config.dor",
              door32ConfigNaming("The Long Distance Dial-Up Fellowship of Realm Players of the Westlands"));
    const std::filesystem::path out = scratch.path() / "web";
    const testing::ProgramRun run = testing::runProgram(
        {kDoorProgram, "--connect=telnet://realmholds.long-distance-fellowship.example.org:2323",
         "--bulletins=" + out.string()},
        {}, kStepMs, game.path());
    ASSERT_EQ(run.status, 0) << testing::describe(run);
    page = out / "realmholds.html";
  }

  // The page as Chromium lays it out `width` pixels wide, and its picture
  // in the build directory.
  Layout layOut(int width) {
    const std::string html = fileText(page);
    const std::string window = "--window-size=" + std::to_string(std::max(width, 500));
    const std::filesystem::path measured = scratch.path() / "measured.html";
    writeFile(measured, framed(html, width, 8000, kMeasure));
    const testing::ProgramRun dump = runChromium({window + ",2000", "--dump-dom", fileUrl(measured)});
    EXPECT_EQ(dump.status, 0) << testing::describe(dump);
    Layout layout = readLayout(dump.output);
    EXPECT_GT(layout.viewport, 0) << "no measurements in " << dump.output;

    const int height = std::clamp(static_cast<int>(layout.height) + 20, 600, 8000);
    const std::filesystem::path shown = scratch.path() / "shown.html";
    writeFile(shown, framed(html, width, height, ""));
    const std::filesystem::path picture = REALM_BINARY_DIR "/world-page-" + std::to_string(width) + ".png";
    const testing::ProgramRun shot = runChromium(
        {window + "," + std::to_string(height), "--screenshot=" + picture.string(), fileUrl(shown)});
    EXPECT_EQ(shot.status, 0) << testing::describe(shot);
    EXPECT_TRUE(std::filesystem::exists(picture)) << picture;
    return layout;
  }

  // What holds at every width: the page as wide as the window, no text
  // over other text or over a bar, every bar with its nation's figure
  // beside it and as long as its share of the largest worth.
  void expectReadable(const Layout& layout, int width) {
    EXPECT_EQ(layout.viewport, width);
    EXPECT_LE(layout.scrollWidth, layout.viewport) << "the page is wider than the window";
    EXPECT_GT(layout.texts.size(), 100u);
    for (const Box& text : layout.texts) {
      EXPECT_GE(text.left, -kSlack) << text;
      EXPECT_LE(text.right, layout.viewport + kSlack) << text << " runs off the window";
    }
    for (std::size_t i = 0; i < layout.texts.size(); ++i)
      for (std::size_t j = i + 1; j < layout.texts.size(); ++j)
        EXPECT_FALSE(overlap(layout.texts[i], layout.texts[j])) << layout.texts[i] << " over " << layout.texts[j];
    EXPECT_EQ(layout.bars.size(), static_cast<std::size_t>(kNations - 1));
    for (const Box& bar : layout.bars) {
      EXPECT_LE(bar.right, layout.viewport + kSlack) << bar;
      for (const Box& text : layout.texts) EXPECT_FALSE(overlap(bar, text)) << "text " << text << " over bar " << bar;
    }
    // Every table and every cell inside the window, the league's too.
    ASSERT_TRUE(layout.hasLeague) << "no league table on the page";
    EXPECT_EQ(layout.tables.size(), 4u);
    for (const Box& table : layout.tables) {
      EXPECT_GE(table.left, -kSlack) << table;
      EXPECT_LE(table.right, layout.viewport + kSlack) << "table " << table << " wider than the window";
    }
    EXPECT_GT(layout.cells.size(), 100u);
    for (const Box& cell : layout.cells) EXPECT_LE(cell.right, layout.viewport + kSlack) << "cell " << cell;

    ASSERT_EQ(layout.rows.size(), static_cast<std::size_t>(kNations));
    double longestBar = 0;
    for (const ChartRow& row : layout.rows) longestBar = std::max(longestBar, row.bar.width());
    for (int n = 1; n <= kNations; ++n) {
      SCOPED_TRACE("nation " + std::to_string(n));
      const ChartRow& row = layout.rows[static_cast<std::size_t>(n - 1)];
      const double worth = nationWorth(state, n);
      EXPECT_EQ(row.figureText, formatNumber(worth, 0));
      ASSERT_EQ(row.hasBar, worth > 0);
      if (!row.hasBar) continue;
      EXPECT_NEAR(row.bar.width(), longestBar * worth / most, 1.0);
      // Its figure just after the bar's end, on the bar's line.
      EXPECT_GE(row.figure.left, row.bar.right - kSlack) << row.figure << " " << row.bar;
      EXPECT_LE(row.figure.left, row.bar.right + 16) << row.figure << " " << row.bar;
      EXPECT_TRUE(sameRow(row.figure, row.bar)) << row.figure << " " << row.bar;
    }
  }
};

TEST_F(WorldPageLayout, AtADesktopsWidthEachNameStandsBesideItsBar) {
  const Layout layout = layOut(1280);
  expectReadable(layout, 1280);
  for (const ChartRow& row : layout.rows) {
    const Box& first = row.hasBar ? row.bar : row.figure;
    EXPECT_LE(row.name.right, first.left - kSlack) << row.name << " " << first;
    EXPECT_TRUE(sameRow(row.name, first)) << row.name << " " << first;
  }
  // The bars have room beside figures of 21 characters: the longest takes
  // more than a quarter of the chart.
  double longestBar = 0;
  for (const Box& bar : layout.bars) longestBar = std::max(longestBar, bar.width());
  EXPECT_GT(longestBar, layout.chart.width() / 4);
}

// The same league as text: the status command's table of worlds and the
// status bulletin's top of the league keep every line within 79 columns,
// each figure whole.
TEST_F(WorldPageLayout, TheLeaguesTableAsTextFitsEightyColumnsWithItsFiguresWhole) {
  const testing::ProgramRun status =
      testing::runProgram({REALM_BINARY_DIR "/realmholds-league", "status"}, {}, kStepMs, game.path());
  ASSERT_EQ(status.status, 0) << testing::describe(status);
  const std::string bulletin = fileText(page.parent_path() / "REALMST.TXT");
  for (const std::string& text : {bulletin, status.output}) {
    std::istringstream lines(text);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(line.size(), 79u) << "[" << line << "]";
    }
    EXPECT_GT(count, 30u);
  }
  EXPECT_NE(status.output.find(" -20,000,000,000,000,000"), std::string::npos) << status.output;
  EXPECT_NE(status.output.find(" 19,999,999,999,999,980"), std::string::npos) << status.output;
  EXPECT_NE(status.output.find("no report yet"), std::string::npos) << status.output;
  EXPECT_NE(bulletin.find("\r\n60 nations on 4 worlds (3 reported), 0 with a ruler.\r\n"), std::string::npos) << bulletin;
  EXPECT_NE(bulletin.find("\r\n   10 " + longName(10) + " The Long Distance Dial-U  1,000,000,000,000,000\r\n"),
            std::string::npos)
      << bulletin;
  const std::string html = fileText(page);
  for (const char* text : {">1,000,000,000,000,000<", ">60 nations on 4 worlds (3 reported), 0 with a ruler.<"})
    EXPECT_NE(html.find(text), std::string::npos) << text;
}

TEST_F(WorldPageLayout, AtAPhonesWidthEachNameStandsOnItsOwnLineAboveItsBar) {
  const Layout layout = layOut(390);
  expectReadable(layout, 390);
  for (const ChartRow& row : layout.rows) {
    const Box& first = row.hasBar ? row.bar : row.figure;
    EXPECT_LE(row.name.bottom, first.top + kSlack) << row.name << " " << first;
    EXPECT_LE(row.name.left, first.left + kSlack) << row.name << " " << first;
  }
}

}  // namespace
}  // namespace realm::e2e
