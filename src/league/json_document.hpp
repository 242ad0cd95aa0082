#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A JSON document read through nlohmann-json with its size, depth and
// number of values bounded before anything is built, and the line of every
// member and element kept, so that a sysop's file can be answered with the
// line and field of what is wrong in it.

namespace realm::league {

using Json = nlohmann::json;

struct JsonLimits {
  std::size_t maxBytes = 64 * 1024;
  int maxDepth = 8;
  std::size_t maxValues = 20000;
};

// A refused file or packet: "NAME:LINE: FIELD: WHAT" (the line and field
// when they are known).
class LeagueFileError : public std::runtime_error {
 public:
  LeagueFileError(const std::string& name, int line, const std::string& field, const std::string& what)
      : std::runtime_error(name + (line > 0 ? ":" + std::to_string(line) : "") + ": " +
                           (field.empty() ? "" : field + ": ") + what) {}
};

// A parsed document: its value, and the line (from 1) of each member and
// element by JSON pointer ("/worlds/2/key").
struct JsonDocument {
  std::string name;  // what errors name: the file, or the packet
  Json value;
  std::map<std::string, int> lines;

  // The line of `pointer`, or of the nearest enclosing value that has one.
  int lineOf(const std::string& pointer) const;
  // Throws LeagueFileError for the field at `pointer` ("/worlds/2/key"
  // reads as "worlds[2].key").
  [[noreturn]] void fail(const std::string& pointer, const std::string& what) const;
};

// The document of `text`; LeagueFileError naming `name` when it is longer,
// deeper or larger than `limits` allow or is no JSON.
JsonDocument parseJsonDocument(std::string_view text, const std::string& name, const JsonLimits& limits);

// "worlds[2].key" for "/worlds/2/key".
std::string fieldName(const std::string& pointer);

// Typed reads of a member of an object at `pointer`, failing with the
// member's line and name when it is missing or of another type.
const Json& member(const JsonDocument& doc, const std::string& pointer, const char* key);
std::string textMember(const JsonDocument& doc, const std::string& pointer, const char* key);
long long integerMember(const JsonDocument& doc, const std::string& pointer, const char* key, long long low,
                        long long high);
std::optional<std::string> optionalTextMember(const JsonDocument& doc, const std::string& pointer, const char* key);

}  // namespace realm::league
