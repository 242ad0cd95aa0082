// The world page as a browser shows it: the page the bulletins run writes,
// checked by Debian's HTML validator and opened in headless Chromium.

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_directory.hpp"
#include "support/child_process.hpp"
#include "support/fixture.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

int count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Chromium as the probe of this machine starts it, then `more`; as root
// it needs --no-sandbox, which the project's users, never root, do not.
std::vector<std::string> chromium(const std::filesystem::path& profile, const std::vector<std::string>& more) {
  std::vector<std::string> command = {"chromium",
                                      "--headless",
                                      "--disable-gpu",
                                      "--disable-quic",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--user-data-dir=" + profile.string()};
  if (geteuid() == 0) command.push_back("--no-sandbox");
  command.insert(command.end(), more.begin(), more.end());
  return command;
}

TEST(WorldPageRun, AValidPageWhoseChartHasABarForEveryNationAndWhoseHostileNameStaysText) {
  if (!testing::programFound("tidy") || !testing::programFound("chromium"))
    GTEST_SKIP() << "tidy or chromium is not installed";
  testing::TempDir game;
  testing::TempDir scratch;
  writeNewGame(game.path(), 17);
  GameState state;
  state.directory = game.path();
  loadWorld(state);
  state.nation(3).setNationName("<script>alert(1)</script>");
  saveWorld(state);

  const std::filesystem::path out = scratch.path() / "web";
  const testing::ProgramRun run =
      testing::runProgram({e2e::kDoorProgram, "--bulletins=" + out.string()}, {}, 120000, game.path());
  ASSERT_EQ(run.status, 0) << testing::describe(run);
  const std::filesystem::path page = out / "realmholds.html";
  ASSERT_TRUE(std::filesystem::exists(page));

  // tidy: 0 is a page without a warning or an error.
  const testing::ProgramRun tidy = testing::runProgram({"tidy", "-e", "-q", page.string()});
  EXPECT_EQ(tidy.status, 0) << tidy.output << tidy.errors;

  const testing::ProgramRun dump =
      testing::runProgram(chromium(scratch.path() / "profile", {"--dump-dom", "file://" + page.string()}));
  ASSERT_EQ(dump.status, 0) << testing::describe(dump);
  const std::string shown = dump.output;
  EXPECT_EQ(count(shown, "<rect class=\"worth\""), kNations) << shown;
  EXPECT_EQ(count(shown, "<script"), 0);
  EXPECT_GE(count(shown, "&lt;script&gt;alert(1)&lt;/script&gt;"), 2);  // the table and the chart

  // A phone's width: the page draws, and its picture is there to look at.
  const std::filesystem::path picture = scratch.path() / "page.png";
  const testing::ProgramRun screenshot = testing::runProgram(chromium(
      scratch.path() / "profile2",
      {"--window-size=412,1400", "--screenshot=" + picture.string(), "file://" + page.string()}));
  ASSERT_EQ(screenshot.status, 0) << testing::describe(screenshot);
  EXPECT_GT(std::filesystem::file_size(picture), 10000u);
}

}  // namespace
}  // namespace realm
