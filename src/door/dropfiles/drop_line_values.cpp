#include "door/dropfiles/drop_line_values.hpp"

#include <limits>

#include "door/common/door_text.hpp"
#include "text/number_format.hpp"

namespace realm::drop_line {

namespace {

std::string_view trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string_view line(const std::vector<std::string>& lines, std::size_t n) {
  return n >= 1 && n <= lines.size() ? std::string_view(lines[n - 1]) : std::string_view();
}

long number(std::string_view text, long lo, long hi) { return textValue(trimmed(text), lo, hi); }

std::int16_t speed(std::string_view text) {
  constexpr long kLargest = std::numeric_limits<std::int16_t>::max();
  long value = number(text, 0, 1000000000L);
  return static_cast<std::int16_t>(value > kLargest ? kLargest : value);
}

void splitFullName(std::string_view name, DoorCaller& caller) {
  name = trimmed(name);
  std::size_t blank = name.find(' ');
  std::string_view first = name.substr(0, blank);
  std::string_view last = blank == std::string_view::npos ? std::string_view() : trimmed(name.substr(blank + 1));
  caller.firstName = upperCase(cutText(first, kCallerNameLength));
  caller.lastName = upperCase(cutText(last, kCallerNameLength));
}

void takeNames(const std::vector<std::string>& lines, std::size_t loginLine, std::size_t realNameLine,
               DoorCaller& caller) {
  const std::string real = "line " + std::to_string(realNameLine);
  const std::string login = "line " + std::to_string(loginLine);
  caller.realName = std::string(line(lines, realNameLine));
  caller.realNameSource = real;
  // The login name where the file has one: unique, unlike the real name.
  const bool byLogin = !trimmed(line(lines, loginLine)).empty();
  splitFullName(byLogin ? line(lines, loginLine) : std::string_view(caller.realName), caller);
  const std::string why = lines.size() < loginLine ? "the file has no " + login : login + ", the login name, is empty";
  caller.nameSource = byLogin ? login + ", the login name" : real + ", the real name (" + why + ")";
}

void useRealName(DoorCaller& caller) {
  if (trimmed(caller.realName).empty()) return;
  splitFullName(caller.realName, caller);
  caller.nameSource = caller.realNameSource + ", the real name (--identity=real)";
}

// The name split shared by the RBBS-PC and PCBoard files: the characters
// before the first separator form the first name, every later character
// that is not a separator the last name; each name stops at 30.
// Intended: later words run together ("JOHN VAN DYKE" gives JOHN VANDYKE);
// the leader names stored from earlier visits depend on it.
void splitRunTogether(std::string_view field, bool nulSeparates, DoorCaller& caller) {
  auto separator = [&](char c) { return c == ' ' || (nulSeparates && c == '\0'); };
  caller.firstName.clear();
  caller.lastName.clear();
  bool inLastName = false;
  for (char c : field) {
    if (separator(c)) {
      inLastName = true;
      continue;
    }
    std::string& name = inLastName ? caller.lastName : caller.firstName;
    if (name.size() < kCallerNameLength) name += c;
  }
}

}  // namespace realm::drop_line
