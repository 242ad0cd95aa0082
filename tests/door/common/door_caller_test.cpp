/*
 * Checks the equality operator of DoorCaller one member at a time. A table pairs a member's name
 * with a small function that changes just that member, and the loop applies it to fresh callers,
 * so no row sees the change of another.
 */
#include "door/common/door_caller.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace realm {
namespace {

// Two callers are the same only when every field is: a reader that fills
// one field wrong shows in a comparison of whole callers.
TEST(DoorCaller, EveryFieldTakesPartInTheComparison) {
  struct Case {
    const char* field;
    std::function<void(DoorCaller&)> change;
  };
  // A row's value has to differ from what a default-constructed caller holds; a row that set a
  // field to its default would fail the first expectation below. A field added to DoorCaller is
  // tested only once it has a row here.
  const Case cases[] = {
      {"firstName", [](DoorCaller& c) { c.firstName = "ANN"; }},
      {"lastName", [](DoorCaller& c) { c.lastName = "LEE"; }},
      {"baudRate", [](DoorCaller& c) { c.baudRate = 2400; }},
      {"comPort", [](DoorCaller& c) { c.comPort = 2; }},
      {"timeAllowed", [](DoorCaller& c) { c.timeAllowed = 60; }},
      {"graphicsLevel", [](DoorCaller& c) { c.graphicsLevel = 3; }},
      {"accessLevel", [](DoorCaller& c) { c.accessLevel = 10; }},
      {"nodeNumber", [](DoorCaller& c) { c.nodeNumber = 4; }},
      {"localMode", [](DoorCaller& c) { c.localMode = true; }},
      {"ansiCapable", [](DoorCaller& c) { c.ansiCapable = true; }},
      {"timeCredit", [](DoorCaller& c) { c.timeCredit = 5; }},
      {"visitStart.hour", [](DoorCaller& c) { c.visitStart.hour = 1; }},
      {"visitStart.minute", [](DoorCaller& c) { c.visitStart.minute = 1; }},
      {"visitStart.second", [](DoorCaller& c) { c.visitStart.second = 1; }},
      {"visitStart.hundredths", [](DoorCaller& c) { c.visitStart.hundredths = 1; }},
      {"lineHandle", [](DoorCaller& c) { c.lineHandle = 3; }},
      {"telnetLine", [](DoorCaller& c) { c.telnetLine = true; }},
      {"lineOnlyIfSocket", [](DoorCaller& c) { c.lineOnlyIfSocket = true; }},
      {"realName", [](DoorCaller& c) { c.realName = "Ann Lee"; }},
      {"nameSource", [](DoorCaller& c) { c.nameSource = "line 7, the login name"; }},
      {"realNameSource", [](DoorCaller& c) { c.realNameSource = "line 6"; }},
  };
  for (const Case& c : cases) {
    DoorCaller changed;
    c.change(changed);
    EXPECT_FALSE(changed == DoorCaller{}) << c.field;
    // Built separately by the same change, so the equality compares two objects, not one with
    // itself.
    DoorCaller same;
    c.change(same);
    EXPECT_TRUE(changed == same) << c.field;
  }
}

}  // namespace
}  // namespace realm
