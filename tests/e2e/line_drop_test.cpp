#include <gtest/gtest.h>

#include <ctime>
#include <random>
#include <span>
#include <thread>

#include "support/fixture.hpp"
#include "visit_steps.hpp"

namespace realm {
namespace {

using e2e::CallerLine;
using e2e::ChildEnd;
using e2e::DoorVisit;
using e2e::VisitStep;

// A returning ruler's visit that looks at every department and changes the
// tax rate, but never quits. Cut off inside a command it leaves the world
// files as they were; cut off at a menu it saves them as Q would, with what
// the visit changed so far; never anything in between.
constexpr VisitStep kVisit[] = {
    {"(-*-)", "x"},                              // title
    {"W,?] ", "W"},                              // world status
    {"See nation list? ", "N"},
    {"W,?] ", "S"},                              // domestic: view, tax rate
    {"T,V,?] ", "V"},
    {"T,V,?] ", "T"},
    {"Enter new rate: ", "35\r"},
    {"T,V,?] ", "Q"},
    {"W,?] ", "D"},                              // diplomacy's list
    {"V,?] ", "?"},
    {"V,?] ", "Q"},
    {"W,?] ", "P"},                              // this year's paper
    {"ast year's? ", "T"},
    {"month [JAN] ", "\r"},
    {"W,?] ", "Q"},                              // quit, then think better of it
    {"sure? ", "N"},
    {"W,?] ", ""},
};

// The changes of the visit, each followed by a confirmed quit: the worlds
// a visit cut off at a menu saves, after the new rate and after reading the
// paper (which remembers the month read).
constexpr VisitStep kNewRateAndQuit[] = {
    {"(-*-)", "x"},        {"W,?] ", "S"}, {"T,V,?] ", "T"}, {"Enter new rate: ", "35\r"},
    {"T,V,?] ", "Q"},      {"W,?] ", "Q"}, {"sure? ", "Y"}, {"* * * Saving * * *", ""},
};
constexpr VisitStep kNewRatePaperAndQuit[] = {
    {"(-*-)", "x"},        {"W,?] ", "S"}, {"T,V,?] ", "T"}, {"Enter new rate: ", "35\r"},
    {"T,V,?] ", "Q"},      {"W,?] ", "P"}, {"ast year's? ", "T"}, {"month [JAN] ", "\r"},
    {"W,?] ", "Q"},        {"sure? ", "Y"}, {"* * * Saving * * *", ""},
};

// The calendar date, which decides whether a visit runs the daily
// maintenance (and saves the world right after it).
std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year) + "-" + std::to_string(local.tm_yday);
}

struct DropResult {
  std::size_t closedAfterBytes = 0;
  std::size_t stepsDone = 0;
  ChildEnd end;
  std::string said;
};

// How the caller reaches the door: its standard input and output on
// pipes, or a socket handed over as "--line=fd:3".
enum class Link { pipes, socket };

DoorVisit startOn(Link link, const std::filesystem::path& dir) {
  if (link == Link::pipes) return e2e::startDoor(dir);
  return e2e::startDoor(dir, {e2e::kDoorProgram, "--line=fd:3", "1"}, CallerLine::socketPair(3));
}

// Plays the visit until `closeAt` bytes of output have arrived (or the
// script is done), hangs up, and gives the door one second to end.
DropResult playAndHangUp(const std::filesystem::path& dir, std::size_t closeAt, Link link,
                         std::span<const VisitStep> steps = kVisit) {
  DropResult result;
  DoorVisit visit = startOn(link, dir);
  if (!visit.started()) return result;
  e2e::Connection& caller = visit.caller();
  for (const VisitStep& step : steps) {
    if (!caller.waitFor(step.prompt, 10000, closeAt)) break;
    if (!caller.type(step.keys)) break;
    ++result.stepsDone;
  }
  result.closedAfterBytes = caller.bytes().size();
  caller.hangUp();
  result.end = visit.end(1000);
  result.said = visit.describe();
  return result;
}

void checkLineDrops(Link link) {
  testing::TempDir scratch;
  const std::filesystem::path game = scratch.path() / "game";
  std::filesystem::create_directory(game);
  ASSERT_TRUE(e2e::warmUp(game));
  const std::string day = today();
  const auto before = e2e::gameFiles(game);
  auto savedBy = [&](const char* name, std::span<const VisitStep> steps) {
    const std::filesystem::path reference = scratch.path() / name;
    std::filesystem::copy(game, reference);
    DropResult quit = playAndHangUp(reference, std::string::npos, link, steps);
    EXPECT_EQ(quit.stepsDone, steps.size()) << quit.said;
    return e2e::gameFiles(reference);
  };
  const auto newRate = savedBy("rate", kNewRateAndQuit);
  const auto newRateAndPaper = savedBy("paper", kNewRatePaperAndQuit);
  ASSERT_NE(newRate, before);
  ASSERT_NE(newRateAndPaper, newRate);
  auto oneOfTheThree = [&](const std::filesystem::path& dir) {
    const auto files = e2e::gameFiles(dir);
    return files == before || files == newRate || files == newRateAndPaper;
  };

  // The whole script first: it must reach its last prompt, which fixes the
  // range of the points at which the line is cut.
  const std::filesystem::path whole = scratch.path() / "whole";
  std::filesystem::copy(game, whole);
  DropResult full = playAndHangUp(whole, std::string::npos, link);
  ASSERT_EQ(full.stepsDone, std::size(kVisit)) << full.said;
  EXPECT_TRUE(full.end.exitedWith(0)) << full.said;
  const std::size_t length = full.closedAfterBytes;
  ASSERT_GT(length, 1000u);

  // Twelve points of the output, fixed by the seed; the first byte of the
  // title at the earliest, so the door is past its start-up pause.
  std::mt19937 draws(20261222);
  std::uniform_int_distribution<std::size_t> point(1, length);
  std::vector<std::size_t> closeAt;
  for (int i = 0; i < 12; ++i) closeAt.push_back(point(draws));
  std::vector<std::filesystem::path> dirs;
  for (std::size_t i = 0; i < closeAt.size(); ++i) {
    dirs.push_back(scratch.path() / ("cut" + std::to_string(i)));
    std::filesystem::copy(game, dirs.back());
  }
  std::vector<DropResult> results(closeAt.size());
  {
    std::vector<std::jthread> visits;
    for (std::size_t i = 0; i < closeAt.size(); ++i)
      visits.emplace_back([&, i] {
        results[i] = playAndHangUp(dirs[i], closeAt[i], link);
      });
  }

  for (std::size_t i = 0; i < closeAt.size(); ++i) {
    SCOPED_TRACE("line cut after " + std::to_string(results[i].closedAfterBytes) + " bytes, step " +
                 std::to_string(results[i].stepsDone));
    EXPECT_TRUE(results[i].end.exitedWith(0)) << results[i].said;
    // A new day would have the maintenance save the world, rightly.
    if (today() == day) {
      EXPECT_TRUE(oneOfTheThree(dirs[i]));
    }
  }
  // The whole script ends at the department menu, after the rate and the paper.
  if (today() == day) {
    EXPECT_TRUE(e2e::gameFiles(whole) == newRateAndPaper);
  }
}

TEST(LineDrop, OnPipesAtAnyPointOfAVisitTheDoorEndsWithCodeZeroWithinASecondAndSavesAtMenusOnly) {
  checkLineDrops(Link::pipes);
}

TEST(LineDrop, OnASocketAtAnyPointOfAVisitTheDoorEndsWithCodeZeroWithinASecondAndSavesAtMenusOnly) {
  checkLineDrops(Link::socket);
}

}  // namespace
}  // namespace realm
