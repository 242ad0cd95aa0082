// The world page as a browser shows it: the page the bulletins run writes,
// checked by Debian's HTML validator and opened in headless Chromium.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_directory.hpp"
#include "headless_chromium.hpp"
#include "support/child_process.hpp"
#include "support/fixture.hpp"
#include "world/world_files.hpp"

namespace realm::e2e {
namespace {

int count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(WorldPageRun, AValidPageWhoseChartHasABarForEveryNationAndWhoseHostileNameStaysText) {
  ASSERT_TRUE(testing::programFound("tidy")) << "tidy is not on PATH: make test-deps installs it";
  ASSERT_TRUE(testing::programFound(kChromium)) << kChromiumMissing;
  testing::TempDir game;
  testing::TempDir scratch;
  writeNewGame(game.path(), 17);
  GameState state;
  state.directory = game.path();
  loadWorld(state);
  state.nation(3).setNationName("<script>alert(1)</script>");
  saveWorld(state);
  // The BBS's name as the setup editor saves it (code page 437), how to
  // call it as a sysop's shell passes it (UTF-8).
  writeFile(game.path() / "Config.dor", door32ConfigNaming("The \x93ld <Inn> & Bar"));

  const std::filesystem::path out = scratch.path() / "web";
  const testing::ProgramRun run = testing::runProgram(
      {kDoorProgram, "--connect=<a href=x>telnet</a> caf\xc3\xa9.example.org", "--bulletins=" + out.string()}, {},
      kStepMs, game.path());
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  const std::filesystem::path page = out / "realmholds.html";
  ASSERT_TRUE(std::filesystem::exists(page));

  // tidy: 0 is a page without a warning or an error.
  const testing::ProgramRun tidy = testing::runProgram({"tidy", "-e", "-q", page.string()});
  EXPECT_EQ(tidy.status, 0) << tidy.output << tidy.errors;

  const testing::ProgramRun dump = runChromium({"--dump-dom", fileUrl(page)});
  ASSERT_EQ(dump.status, 0) << testing::describe(dump);
  const std::string shown = dump.output;
  EXPECT_EQ(count(shown, "<rect class=\"worth\""), kNations) << shown;
  EXPECT_EQ(count(shown, "<script"), 0);
  EXPECT_GE(count(shown, "&lt;script&gt;alert(1)&lt;/script&gt;"), 2);  // the table and the chart
  EXPECT_NE(shown.find("<p class=\"bbs\">A door game of world politics on The \xc3\xb4ld &lt;Inn&gt; &amp; Bar</p>"),
            std::string::npos);
  EXPECT_NE(shown.find("<p class=\"connect\">&lt;a href=x&gt;telnet&lt;/a&gt; caf\xc3\xa9.example.org</p>"),
            std::string::npos);
}

}  // namespace
}  // namespace realm::e2e
