#include "play/world_page.hpp"

#include <gtest/gtest.h>

#include "support/fixture.hpp"

namespace realm {
namespace {

int count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(WorldPage, OneSelfContainedPageWithEveryNationOnceInTheTableAndOnceInTheChart) {
  testing::TestGame t;
  t.state.gameDate = "MAR 2001";
  const std::string page = worldPage(t.state, {"The harvest was good."});
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"));
  EXPECT_NE(page.find("<p>World status as of MAR 2001</p>"), std::string::npos);
  EXPECT_EQ(count(page, "<rect class=\"worth\""), kNations);
  EXPECT_EQ(count(page, "<tr><td class=\"n\">"), kNations);
  EXPECT_NE(page.find("<li>The harvest was good.</li>"), std::string::npos);
  // Nothing the page needs lies beside it, and it runs nothing.
  for (const char* outside : {"<script", "src=", "href=", "<link", "@import", "url("})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

TEST(WorldPage, NamesAndNewsAreTextWrittenAsUtf8) {
  testing::TestGame t;
  t.state.nation(1).setNationName("<script>alert(1)</script>");
  t.state.nation(2).setNationName("Caf\x82 & 'Co'");
  const std::string page = worldPage(t.state, {"<b>\"war\"</b>"});
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>Caf\xc3\xa9 &amp; &#39;Co&#39;</td>"), std::string::npos);
  EXPECT_NE(page.find("<li>&lt;b&gt;&quot;war&quot;&lt;/b&gt;</li>"), std::string::npos);
}

TEST(WorldPage, NoNewsAndNoWorthAreSaidSo) {
  testing::TestGame t;
  for (int n = 1; n <= kNations; ++n) t.state.nation(n).setTreasury(-1e9);  // every nation deep in debt
  const std::string page = worldPage(t.state, {});
  EXPECT_NE(page.find("<p>No news yet this month.</p>"), std::string::npos);
  EXPECT_EQ(count(page, "width=\"0\""), kNations);  // no bar for a nation worth nothing
}

}  // namespace
}  // namespace realm
