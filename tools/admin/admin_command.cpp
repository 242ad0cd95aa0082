/*
 * Turns the words of the command line into an AdminCommand, or into nothing when they do not fit.
 * The first word alone settles --help and --version; otherwise it is the directory, the second
 * word is the verb, and the remaining words must suit that verb exactly. The option readers fill
 * the command as they go, so a refusal part way discards the whole command. After a refusal,
 * usageComplaint looks at the same words again for a reason worth telling.
 */
#include "admin/admin_command.hpp"

#include <charconv>

#include "world/tables.hpp"

namespace realm::admin {

namespace {

// Decimal digits only, within low..high.
std::optional<int> wholeNumber(const std::string& text, int low, int high) {
  int value = 0;
  // The digit test is needed because from_chars by itself accepts a minus sign. Leading zeros
  // pass, so "007" gives 7; more digits than an int can hold make from_chars report an error,
  // which is refused like a number out of range.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// A century of days is more log than any game keeps.
constexpr int kMostDays = 36500;

bool readVisitsOptions(const std::vector<std::string>& rest, AdminCommand& command) {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    std::optional<int> days;
    if (rest[i] == "--days" && i + 1 < rest.size())
      days = wholeNumber(rest[++i], 1, kMostDays);
    else if (rest[i].starts_with("--days="))
      days = wholeNumber(rest[i].substr(7), 1, kMostDays);
    // Still empty for an unknown word, for --days as the last word with no value, and for a number
    // outside 1 to 36500.
    if (!days) return false;
    // A repeated option is accepted and the last one counts: "--days 7 --days=30" gives 30.
    command.days = *days;
  }
  return true;
}

// A seed is decimal digits and nothing else, as realmholds-newgame takes it.
std::optional<std::uint64_t> seedNumber(const std::string& text) {
  std::uint64_t value = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // The range is that of 64 unsigned bits: 18446744073709551615 is taken, and one more overflows
  // and is refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool readResetOptions(const std::vector<std::string>& rest, AdminCommand& command) {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // A second --yes fails this test, matches no form of --seed either, and so is refused below.
    if (rest[i] == "--yes" && !command.yes) {
      command.yes = true;
      continue;
    }
    std::optional<std::uint64_t> seed;
    if (rest[i] == "--seed" && i + 1 < rest.size())
      seed = seedNumber(rest[++i]);
    else if (rest[i].starts_with("--seed="))
      seed = seedNumber(rest[i].substr(7));
    // Unlike --days, a second --seed is refused, even with the same number.
    if (!seed || command.seed) return false;
    command.seed = seed;
  }
  return true;
}

}  // namespace

std::optional<AdminCommand> parseAdminCommand(const std::vector<std::string>& arguments) {
  AdminCommand command;
  // Words after --help or --version are not looked at.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "--version")) {
    command.kind = arguments[0] == "--help" ? CommandKind::help : CommandKind::version;
    return command;
  }
  // A directory is named by a word that is no option ("./-name" for one
  // that begins with a dash).
  if (arguments.size() < 2 || arguments[0].empty() || arguments[0][0] == '-') return std::nullopt;
  command.directory = arguments[0];
  const std::string& verb = arguments[1];
  const std::vector<std::string> rest(arguments.begin() + 2, arguments.end());
  if (verb == "rulers" && rest.empty()) {
    command.kind = CommandKind::rulers;
  } else if (verb == "barred" && rest.empty()) {
    command.kind = CommandKind::barred;
  } else if (verb == "free" && rest.size() == 1) {
    const std::optional<int> nation = wholeNumber(rest[0], 1, kNations);
    if (!nation) return std::nullopt;
    command.kind = CommandKind::freeNation;
    command.nation = *nation;
  } else if (verb == "unbar" && !rest.empty()) {
    command.kind = CommandKind::unbar;
    // The blank goes in only once the name has text, so leading empty words add nothing. A name
    // made of empty words alone stays empty and is refused.
    for (const std::string& word : rest) command.name += (command.name.empty() ? "" : " ") + word;
    if (command.name.empty()) return std::nullopt;
  } else if (verb == "shared" && rest.size() == 1 && (rest[0] == "on" || rest[0] == "off" || rest[0] == "status")) {
    command.kind = CommandKind::shared;
    command.setting = rest[0];
  } else if (verb == "visits" && readVisitsOptions(rest, command)) {
    command.kind = CommandKind::visits;
  } else if (verb == "reset" && readResetOptions(rest, command)) {
    command.kind = CommandKind::reset;
  } else {
    return std::nullopt;
  }
  return command;
}

std::string usageComplaint(const std::vector<std::string>& arguments) {
  if (arguments.size() != 3 || arguments[1] != "free") return "";
  // A number, signed or too long for an int, that names no nation.
  std::string_view number = arguments[2];
  // The sign is dropped only to see whether the word is a number; wholeNumber below still gets it
  // whole. So "-3" and "25" both earn the complaint, while "abc" gets the plain usage text.
  if (!number.empty() && (number[0] == '-' || number[0] == '+')) number.remove_prefix(1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return "";
  // A number in range means something else was wrong, such as a directory that begins with a dash.
  if (wholeNumber(arguments[2], 1, kNations)) return "";
  return "nation numbers are 1 to " + std::to_string(kNations);
}

}  // namespace realm::admin
