/*
 * Checks the HTML page that worldPage makes from the game state, a list of news lines, the BBS's
 * name and connect line, and the time of making. The tests look for exact pieces of markup in the
 * returned string, so a change in tag order, class names or line feeds breaks them. They cover the
 * heading, the table and chart with one entry for each nation, the scaling of the bars, the
 * escaping of outside text, and the cases where a part is left out.
 */
#include "play/world_page.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/fixture.hpp"
#include "text/number_format.hpp"

namespace realm {
namespace {

// The search resumes one character after each hit, so overlapping matches would count too; the
// tags counted here cannot overlap themselves.
int count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The chart's row of one nation: from its name to the end of its figure.
std::string chartRow(const std::string& page, const std::string& name) {
  const std::size_t start = page.find("<dt>" + name + "</dt>");
  // A nation missing from the chart gives an empty string, which makes the callers' checks on its
  // contents fail.
  if (start == std::string::npos) return "";
  // The closing tag itself is left out, so expected rows end at the figure's span.
  return page.substr(start, page.find("</dd>", start) - start);
}

const BbsSite kSite{"Night Owl", "telnet bbs.example.org 2323"};
// The page shows this time as 09:05: the one-digit hour and minute prove the zero padding, and the
// fields after the minute are not shown.
const PageTime kMade{{2026, 12, 22}, {9, 5, 47, 12}};

TEST(WorldPage, OneSelfContainedPageHeadedByTheBbsHowToCallAndWhenItWasMade) {
  testing::TestGame t;
  t.state.gameDate = "MAR 2001";
  const std::string page = worldPage(t.state, {"The harvest was good."}, kSite, kMade);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                               "<title>Realmholds on Night Owl: the world as of MAR 2001</title>\n"));
  EXPECT_NE(page.find("<body>\n<h1>Realmholds</h1>\n"
                      "<p class=\"bbs\">A door game of world politics on Night Owl</p>\n"
                      "<p class=\"connect\">telnet bbs.example.org 2323</p>\n"
                      "<p>World status as of MAR 2001</p>\n"
                      "<p class=\"made\">Page made <time datetime=\"2026-12-22T09:05\">2026-12-22 09:05</time></p>\n"
                      "<table>\n"),
            std::string::npos);
  // The table and the chart each hold one entry for every nation, with or without a ruler.
  EXPECT_EQ(count(page, "<tr><td class=\"n\">"), kNations);
  EXPECT_EQ(count(page, "<dt>"), kNations);
  EXPECT_NE(page.find("<li>The harvest was good.</li>"), std::string::npos);
  // Nothing the page needs lies beside it, and it runs nothing.
  for (const char* outside : {"<script", "src=", "href=", "<link", "@import", "url("})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

TEST(WorldPage, WithoutAConnectLineOrABbsNameThereIsNone) {
  testing::TestGame t;
  t.state.gameDate = "MAR 2001";
  std::string page = worldPage(t.state, {}, {"Night Owl", ""}, kMade);
  EXPECT_EQ(page.find("class=\"connect\""), std::string::npos);
  // The status line follows the BBS line directly, which shows that no empty connect paragraph is
  // left between them.
  EXPECT_NE(page.find("Night Owl</p>\n<p>World status as of "), std::string::npos);
  // A settings file with the name's line blank.
  page = worldPage(t.state, {}, {"  ", ""}, kMade);
  // A name made only of blanks counts as none: the title loses its "on ..." part and the heading
  // is followed at once by the status line.
  EXPECT_NE(page.find("<title>Realmholds: the world as of MAR 2001</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>Realmholds</h1>\n<p>World status as of MAR 2001</p>\n"), std::string::npos);
}

TEST(WorldPage, EveryBarHasItsFigureWrittenBesideItAndTheLargestSpansTheRoomLeft) {
  testing::TestGame t;
  // Treasuries run from 1000 for nation 1 to 400000 for nation 20, so the worths differ widely and
  // the last nation should have the longest bar.
  for (int n = 1; n <= kNations; ++n) t.state.nation(n).setTreasury(1000.0 * n * n);
  double most = 0;
  std::size_t longest = 0;
  // The largest worth and the longest text are sought separately because they need not belong to
  // the same nation; a minus sign, for one, lengthens a figure.
  for (int n = 1; n <= kNations; ++n) {
    most = std::max(most, nationWorth(t.state, n));
    longest = std::max(longest, formatNumber(nationWorth(t.state, n), 0).size());
  }
  const std::string page = worldPage(t.state, {}, kSite, kMade);
  for (int n = 1; n <= kNations; ++n) {
    SCOPED_TRACE(n);
    // If the longest figure had 7 characters, every bar would be measured against 100% less 8ch,
    // the extra ch being a gap. A nation worth half the largest then gets 5000 / 10000 of that
    // room.
    const double worth = nationWorth(t.state, n);
    const std::string row = chartRow(page, t.state.nation(n).nationName());
    // The bar, then its figure as text on the chart, not in a tooltip.
    EXPECT_EQ(count(row, "<rect class=\"worth\""), 1) << row;
    EXPECT_TRUE(row.ends_with("</svg><span class=\"figure\">" + formatNumber(worth, 0) + "</span>")) << row;
    // Its length: its share of the largest, of the room the longest figure leaves.
    EXPECT_NE(row.find("width:calc((100% - " + std::to_string(longest + 1) + "ch) * " +
                       std::to_string(std::lround(worth / most * 10000)) + " / 10000)"),
              std::string::npos)
        << row;
  }
  // NationT is the twentieth nation and the richest, so its share is the full 10000.
  EXPECT_NE(chartRow(page, "NationT").find(" * 10000 / 10000)"), std::string::npos);
  EXPECT_EQ(count(page, "<title>"), 1);  // the figures are no tooltips
}

TEST(WorldPage, NamesNewsAndTheBbsAreTextWrittenAsUtf8) {
  testing::TestGame t;
  t.state.nation(1).setNationName("<script>alert(1)</script>");
  // Byte 82 is an accented e in code page 437, while the connect line below carries the same
  // letter as C3 A9. Both must come out as C3 A9, which happens only if each text goes through the
  // right converter.
  t.state.nation(2).setNationName("Caf\x82 & 'Co'");
  const std::string page =
      worldPage(t.state, {"<b>\"war\"</b>"}, {"The \x93ld <Inn>", "Caf\xc3\xa9 \"&\" <b>\xff\xc2\x85"}, kMade);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // The closing bracket in the pattern keeps it from matching the page's own body tag.
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  // A nation's name is written twice, in the table and in the chart, so the escaping is checked in
  // both places.
  EXPECT_NE(page.find("<td class=\"name\">&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos);
  EXPECT_NE(page.find("<dt>&lt;script&gt;alert(1)&lt;/script&gt;</dt>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"name\">Caf\xc3\xa9 &amp; &#39;Co&#39;</td>"), std::string::npos);
  EXPECT_NE(page.find("<li>&lt;b&gt;&quot;war&quot;&lt;/b&gt;</li>"), std::string::npos);
  // The BBS name is code page 437 (its settings file's), the connect line
  // the command line's UTF-8: a byte of no character shows as U+FFFD, a
  // control as a blank.
  EXPECT_NE(page.find("<h1>Realmholds</h1>\n"
                      "<p class=\"bbs\">A door game of world politics on The \xc3\xb4ld &lt;Inn&gt;</p>\n"
                      "<p class=\"connect\">Caf\xc3\xa9 &quot;&amp;&quot; &lt;b&gt;\xef\xbf\xbd </p>\n"),
            std::string::npos);
}

TEST(WorldPage, ANationWorthNothingHasNoBarButItsFigure) {
  testing::TestGame t;
  t.state.nation(4).setTreasury(-1e9);  // deep in debt
  const std::string page = worldPage(t.state, {}, kSite, kMade);
  EXPECT_EQ(count(page, "<rect class=\"worth\""), kNations - 1);
  // The figure follows the opening dd tag directly, with no svg before it, and keeps its negative
  // value.
  EXPECT_EQ(chartRow(page, "NationD"),
            "<dt>NationD</dt><dd><span class=\"figure\">" + formatNumber(nationWorth(t.state, 4), 0) + "</span>");
  EXPECT_NE(page.find("<p>No news yet this month.</p>"), std::string::npos);
  // With no worth above zero there is no largest one to scale by, so the page must hold no svg at
  // all.
  for (int n = 1; n <= kNations; ++n) t.state.nation(n).setTreasury(-1e9);  // every nation deep in debt
  EXPECT_EQ(count(worldPage(t.state, {}, kSite, kMade), "<svg"), 0);
}

}  // namespace
}  // namespace realm
