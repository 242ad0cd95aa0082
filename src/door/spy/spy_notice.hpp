#pragma once
#include <string_view>

#include "platform/pc/local_screen.hpp"

namespace realm {

// The screen as a spy sees it while a notice is up: a copy of `screen`
// with `text` on the bottom row in reverse colours (cut to fit the row),
// the cursor where the screen has it.
LocalScreen screenWithNotice(const LocalScreen& screen, std::string_view text);

}  // namespace realm
