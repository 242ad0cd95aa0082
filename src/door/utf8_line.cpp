#include "door/utf8_line.hpp"

#include "platform/cp437.hpp"

namespace realm {

void Utf8Line::send(std::string_view bytes) { inner_->send(cp437HighToUtf8(bytes)); }

}  // namespace realm
