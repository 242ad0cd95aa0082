// The sysop's message of the day in a scripted visit: after the title's
// pause, before the loading line, with a pause of its own; nothing at all
// when the game directory holds none.
#include "play/message_of_the_day.hpp"

#include <gtest/gtest.h>

#include "platform/files/runtime_error.hpp"
#include "play/visit.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

// The visit of a new caller who takes NationA and quits, its keys given
// and `filesThere` the optional files the game directory holds.
std::string visitOutput(const std::string& keys, std::set<std::string, std::less<>> filesThere) {
  testing::TestGame t{0};
  t.terminal.filesThere = std::move(filesThere);
  t.terminal.type(keys);
  EXPECT_THROW(runVisit(t.game), ProgramExit);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
  return t.terminal.output;
}

constexpr const char* kTitlePauseEnd = "{c3}(-*-){c7}\b \b\b \b\b \b\b \b\b \b{clear}";
constexpr const char* kLoading = "{c2}Standby, Loading Realmholds data files";

TEST(MessageOfTheDay, ShownAfterTheTitleWithItsOwnPauseThenTheLoadingLineOnAClearedScreen) {
  // The title's pause, the message's, NationA taken, quit.
  const std::string output = visitOutput("xmyqy", {std::string(kMessageOfTheDayFile)});
  const std::size_t titleEnd = output.find(kTitlePauseEnd);
  ASSERT_NE(titleEnd, std::string::npos) << output;
  const std::size_t afterTitle = titleEnd + std::string(kTitlePauseEnd).size();
  EXPECT_EQ(output.substr(afterTitle, std::string("{file MOTD}").size() + std::string(kTitlePauseEnd).size() +
                                          std::string(kLoading).size()),
            std::string("{file MOTD}") + kTitlePauseEnd + kLoading);
}

TEST(MessageOfTheDay, WithoutOneTheVisitIsAsItWas) {
  // Another optional file is no message of the day.
  const std::string output = visitOutput("xyqy", {"OTHER"});
  EXPECT_EQ(output.find("{file"), std::string::npos);
  EXPECT_NE(output.find(std::string(kTitlePauseEnd) + kLoading), std::string::npos) << output;
  EXPECT_EQ(output, visitOutput("xyqy", {}));
}

TEST(MessageOfTheDay, NothingShownMeansNoPauseEither) {
  testing::ScriptTerminal terminal("");
  Console console(terminal);
  showMessageOfTheDay(console);  // no key is asked for: the script has none
  EXPECT_EQ(terminal.output, "");
  terminal.filesThere.insert("MOTD");
  terminal.type("k");
  showMessageOfTheDay(console);
  EXPECT_EQ(terminal.output, std::string("{file MOTD}") + kTitlePauseEnd);
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

}  // namespace
}  // namespace realm
