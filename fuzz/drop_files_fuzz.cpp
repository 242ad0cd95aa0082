// Any bytes as any BBS's drop file: every reader gives a caller whose names
// fit their fields, and nothing crashes.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "door/common/door_text.hpp"
#include "door/config/door_config_io.hpp"
#include "door/dropfiles/door32_sys.hpp"
#include "door/dropfiles/door_sys.hpp"
#include "door/dropfiles/dorinfo_def.hpp"
#include "door/dropfiles/kelpdoor.hpp"
#include "door/dropfiles/pcboard_sys.hpp"
#include "door/dropfiles/quickbbs_parameters.hpp"
#include "door/dropfiles/rbbs_messages.hpp"
#include "platform/files/runtime_error.hpp"

using namespace realm;

namespace {

// The libFuzzer run sees a broken rule only as a crash, so a name over 30 characters aborts;
// exactly 30 passes.
void checkCaller(const DoorCaller& caller) {
  if (caller.firstName.size() > 30 || caller.lastName.size() > 30) std::abort();
}

// Fits input of any length to a fixed-size record: the array starts zeroed, short input leaves
// zeros at the end, and bytes past N are dropped.
template <std::size_t N>
std::array<std::uint8_t, N> record(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, N> bytes{};
  std::copy_n(data, std::min(size, N), bytes.begin());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the reader and is then skipped, so 7 gives case 0 and 13 gives 6, the
  // default. Changing the divisor or the order of cases gives saved inputs another reader.
  int reader = data[0] % 7;
  ++data;
  --size;
  std::string text(reinterpret_cast<const char*>(data), size);
  DoorCaller caller;
  try {
    switch (reader) {
      case 0:
        readKelpRecord(record<kKelpRecordSize>(data, size), caller);
        break;
      case 1:
        // Unlike the fixed records, this span keeps the input's true length, down to zero bytes.
        readRbbsName(rbbsNameField(std::span<const std::uint8_t>(data, size)), caller);
        break;
      case 2:
        readQuickParameters(splitTextLines(text), caller);
        break;
      case 3:
        readPcBoardRecord(record<kPcBoardRecordSize>(data, size), caller);
        break;
      case 4:
        readDoor32Lines(splitTextLines(text), caller);
        if (caller.lineHandle < -1) std::abort();
        break;
      case 5:
        readDoorSysLines(splitTextLines(text), caller);
        if (caller.comPort > 4) std::abort();
        break;
      default:
        readDorinfoLines(splitTextLines(text), caller);
        (void)dorinfoSpeed(text);
        (void)dorinfoFileName(text);
        break;
    }
  } catch (const RuntimeError&) {
  }
  // Reached after a RuntimeError too, so a reader that stops halfway must still leave names that
  // fit.
  checkCaller(caller);
  return 0;
}
