// Any bytes as Config.dor: the reader takes what it can or stops with the
// run-time report, and what it took is written and read back the same.
#include <cstdlib>

#include "door/common/door_text.hpp"
#include "door/config/door_config_io.hpp"
#include "platform/files/runtime_error.hpp"

using namespace realm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DoorConfig config = blankDoorConfig();
  try {
    applyConfigLines(config, splitTextLines(std::string_view(reinterpret_cast<const char*>(data), size)));
  } catch (const RuntimeError& error) {
    if (error.code() <= 0) std::abort();
    return 0;
  }
  std::string saved = configFileBytes(config);
  DoorConfig again = blankDoorConfig();
  applyConfigLines(again, splitTextLines(saved));
  if (configFileBytes(again) != saved) std::abort();
  return 0;
}
