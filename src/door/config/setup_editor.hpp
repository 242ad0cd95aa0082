#pragma once
#include "door/common/local_teletype.hpp"
#include "door/config/door_config.hpp"

namespace realm {

// The sysop's menu of the 19 settings on the local teletype: edits `config`
// in memory until the selection is Q (or the local keyboard goes away).
void setupEditor(DoorConfig& config, LocalTeletype& local);

}  // namespace realm
