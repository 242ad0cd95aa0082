#pragma once
// A crowd caller's run cut as a dying line or machine would cut it: the
// door killed, or the caller hanging up; either way the door is gone
// before the crowd goes on.

#include <gtest/gtest.h>
#include <signal.h>

#include "crowd_caller.hpp"

namespace realm::e2e {

inline void cutLine(DoorVisit& visit, Cut cut) {
  if (cut == Cut::kill)
    visit.door().signal(SIGKILL);
  else
    visit.caller().hangUp();
  const testing::ChildEnd end = visit.door().endWithin(10000);
  ASSERT_TRUE(end.ended) << visit.describe();
}

}  // namespace realm::e2e
