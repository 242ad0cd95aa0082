// The world page as a browser shows it: the page the bulletins run writes,
// checked by Debian's HTML validator and opened in headless Chromium.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game_directory.hpp"
#include "support/fixture.hpp"
#include "world/world_files.hpp"

namespace realm {
namespace {

bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

int count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Chromium as the probe of this machine starts it; as root it needs
// --no-sandbox, which the project's users, never root, do not.
std::string chromium(const std::filesystem::path& profile) {
  std::string command = "chromium --headless --disable-gpu --disable-quic --no-first-run "
                        "--disable-background-networking --disable-component-update --disable-sync "
                        "--user-data-dir=" + profile.string();
  if (geteuid() == 0) command += " --no-sandbox";
  return command;
}

TEST(WorldPageRun, AValidPageWhoseChartHasABarForEveryNationAndWhoseHostileNameStaysText) {
  if (!onPath("tidy") || !onPath("chromium")) GTEST_SKIP() << "tidy or chromium is not installed";
  testing::TempDir game;
  testing::TempDir scratch;
  writeNewGame(game.path(), 17);
  GameState state;
  state.directory = game.path();
  loadWorld(state);
  state.nation(3).setNationName("<script>alert(1)</script>");
  saveWorld(state);

  const std::filesystem::path out = scratch.path() / "web";
  const std::string run = "cd '" + game.path().string() + "' && " + e2e::kDoorProgram + " --bulletins='" + out.string() +
                          "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0);
  const std::filesystem::path page = out / "realmholds.html";
  ASSERT_TRUE(std::filesystem::exists(page));

  // tidy: 0 is a page without a warning or an error.
  const std::string tidy = "tidy -e -q '" + page.string() + "' >'" + (scratch.path() / "tidy").string() + "' 2>&1";
  EXPECT_EQ(std::system(tidy.c_str()), 0) << e2e::fileText(scratch.path() / "tidy");

  const std::filesystem::path dom = scratch.path() / "dom.html";
  const std::string dump = chromium(scratch.path() / "profile") + " --dump-dom 'file://" + page.string() + "' >'" +
                           dom.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(dump.c_str()), 0);
  const std::string shown = e2e::fileText(dom);
  EXPECT_EQ(count(shown, "<rect class=\"worth\""), kNations) << shown;
  EXPECT_EQ(count(shown, "<script"), 0);
  EXPECT_GE(count(shown, "&lt;script&gt;alert(1)&lt;/script&gt;"), 2);  // the table and the chart

  // A phone's width: the page draws, and its picture is there to look at.
  const std::filesystem::path picture = scratch.path() / "page.png";
  const std::string screenshot = chromium(scratch.path() / "profile2") + " --window-size=412,1400 --screenshot='" +
                                 picture.string() + "' 'file://" + page.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(screenshot.c_str()), 0);
  EXPECT_GT(std::filesystem::file_size(picture), 10000u);
}

}  // namespace
}  // namespace realm
