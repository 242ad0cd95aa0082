/*
 * Reads a JSON text in two passes and hands out its members with checked types. The first pass
 * builds nothing: CountingIterator counts line breaks while LineRecorder enforces the limits,
 * refuses repeated members and notes lines under JSON pointers. Only a text that passes is parsed
 * again into a tree. The member functions then look values up by pointer, and a failed check goes
 * through JsonDocument::fail(), which turns the pointer into a line and a readable field name.
 */
#include "league/json_document.hpp"

#include <iterator>
#include <set>
#include <vector>

namespace realm::league {

namespace {

// Reads the text a character at a time for the parser, counting the lines
// it has passed; nlohmann-json reads through it without looking ahead past
// a string's closing quote, so the count at a member's key is its line.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The count is held by pointer because the parser may copy the iterator; each copy then adds to
  // the one count that LineRecorder reads.
  CountingIterator(const char* at, int* line) : at_(at), line_(line) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    // Tested before the step, so a line break counts only once it has been passed.
    if (*at_ == '\n') ++*line_;
    ++at_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  int* line_;
};

// Escapes a key as JSON pointers require, so that a "/" inside it does not look like a new level:
// "a/b" becomes "a~1b". Going character by character keeps the added "~" from being escaped again.
std::string escapePointerToken(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// Walks the document before it is built: bounds its depth and values and
// notes the line of each member and element.
class LineRecorder : public nlohmann::json_sax<Json> {
 public:
  LineRecorder(const int* line, const JsonLimits& limits, std::map<std::string, int>& lines)
      : line_(line), limits_(limits), lines_(lines) {}

  // The callbacks ignore what a value holds and only place and count it. Returning false from one
  // of them stops the parse.
  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(false); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& name) override {
    Level& level = levels_.back();
    level.key = escapePointerToken(name);
    // The parser would keep the last of a member written twice; a file
    // that says two things of one field is refused instead.
    if (!level.keys.insert(level.key).second) {
      problemField = level.path + "/" + level.key;
      problem = "listed twice";
      // The running count starts from 0, so a reported line gets its 1 here; the noted lines get
      // theirs at the end of parseJsonDocument().
      problemLine = *line_ + 1;
      return false;
    }
    // Noted before the member's value is seen. The emplace in open() leaves this entry alone, so a
    // member whose brace stands on the next line keeps the line of its key.
    lines_[level.path + "/" + level.key] = *line_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    problem = error.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 4: ..."
    const std::size_t at = problem.find("parse error");
    // Cuts off the library's bracketed prefix, whose "parse_error" has an underscore and so does
    // not match. A message without the phrase stays whole.
    if (at != std::string::npos) problem = problem.substr(at);
    problemLine = *line_ + 1;
    return false;
  }

  std::string problem;
  std::string problemField;  // a JSON pointer, when the problem is a member's
  int problemLine = 0;

 private:
  struct Level {
    bool array = false;
    std::size_t index = 0;
    std::string path;
    std::string key;
    std::set<std::string> keys;  // an object's members so far
  };

  // Where the value starting now sits, and its line for an element.
  std::string placeValue() {
    if (levels_.empty()) return "";
    Level& level = levels_.back();
    if (!level.array) return level.path + "/" + level.key;
    // Every value passes through here once, nested ones included, so the index agrees with the
    // element's place in the array, from 0.
    const std::string path = level.path + "/" + std::to_string(level.index++);
    lines_.emplace(path, *line_);
    return path;
  }
  bool counted() {
    // Objects and arrays count as values too: with a limit of 3, [1,2,3] makes 4 and is refused at
    // its last element.
    if (++values_ <= limits_.maxValues) return true;
    problem = "more than " + std::to_string(limits_.maxValues) + " values";
    problemLine = *line_ + 1;
    return false;
  }
  bool value() {
    // The path is not needed here, but the call moves an array's index on and notes the element's
    // line.
    placeValue();
    return counted();
  }
  bool open(bool array) {
    std::string path = placeValue();
    // Tested before the new level is added: with a limit of 2, [[1]] passes and a third bracket is
    // refused.
    if (static_cast<int>(levels_.size()) >= limits_.maxDepth) {
      problem = "nested deeper than " + std::to_string(limits_.maxDepth) + " levels";
      problemLine = *line_ + 1;
      return false;
    }
    // Adds a line only for the outermost value, under the empty pointer; members and elements
    // already have theirs.
    lines_.emplace(path, *line_);
    levels_.push_back(Level{.array = array, .index = 0, .path = std::move(path), .key = {}, .keys = {}});
    return counted();
  }
  bool close() {
    levels_.pop_back();
    return true;
  }

  const int* line_;
  const JsonLimits& limits_;
  std::map<std::string, int>& lines_;
  std::vector<Level> levels_;
  std::size_t values_ = 0;
};

}  // namespace

// Turns a pointer into the name shown in messages: "/boards/0/name" becomes "boards[0].name". A
// token of digits alone is shown as an index, and the empty pointer gives an empty name.
std::string fieldName(const std::string& pointer) {
  std::string out;
  std::size_t at = 0;
  while (at < pointer.size()) {
    std::size_t next = pointer.find('/', at + 1);
    if (next == std::string::npos) next = pointer.size();
    std::string token = pointer.substr(at + 1, next - at - 1);
    const bool index = !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
    if (index) out += "[" + token + "]";
    else out += (out.empty() ? "" : ".") + token;
    at = next;
  }
  return out;
}

// Climbs to the nearest enclosing value with a noted line, so a missing "/a/b" is reported at the
// line of "/a". A non-empty pointer must begin with "/", since each turn cuts at the last one; 0
// means no line was found.
int JsonDocument::lineOf(const std::string& pointer) const {
  std::string at = pointer;
  while (true) {
    auto found = lines.find(at);
    if (found != lines.end()) return found->second;
    if (at.empty()) return 0;
    at = at.substr(0, at.rfind('/'));
  }
}

// Always throws; the member functions rely on this and use the value straight after their checks.
void JsonDocument::fail(const std::string& pointer, const std::string& what) const {
  throw LeagueFileError(name, lineOf(pointer), fieldName(pointer), what);
}

JsonDocument parseJsonDocument(std::string_view text, const std::string& name, const JsonLimits& limits) {
  // Checked before any parsing; a text of exactly maxBytes is still accepted.
  if (text.size() > limits.maxBytes)
    throw LeagueFileError(name, 0, "", "larger than " + std::to_string(limits.maxBytes) + " bytes");
  JsonDocument doc;
  doc.name = name;
  int line = 0;
  LineRecorder recorder(&line, limits, doc.lines);
  const bool whole = Json::sax_parse(CountingIterator(text.data(), &line),
                                     CountingIterator(text.data() + text.size(), &line), &recorder);
  if (!whole)
    throw LeagueFileError(name, recorder.problemLine, fieldName(recorder.problemField),
                          recorder.problem.empty() ? "no JSON" : recorder.problem);
  // Bounded and well formed: now it is built.
  doc.value = Json::parse(text.begin(), text.end());
  // Lines were counted from 0.
  for (auto& entry : doc.lines) entry.second += 1;
  return doc;
}

// The reference points into doc.value, so the document must outlive its use. The pointer must lead
// to an existing value, as at() throws the library's own exception otherwise. The key is joined on
// unescaped, so it should hold no "/" or "~".
const Json& member(const JsonDocument& doc, const std::string& pointer, const char* key) {
  const Json& object = doc.value.at(Json::json_pointer(pointer));
  if (!object.is_object()) doc.fail(pointer, "not an object");
  auto found = object.find(key);
  if (found == object.end()) doc.fail(pointer + "/" + key, "missing");
  return *found;
}

std::string textMember(const JsonDocument& doc, const std::string& pointer, const char* key) {
  const Json& value = member(doc, pointer, key);
  if (!value.is_string()) doc.fail(pointer + "/" + key, "not a text in quotes");
  return value.get<std::string>();
}

std::optional<std::string> optionalTextMember(const JsonDocument& doc, const std::string& pointer, const char* key) {
  const Json& object = doc.value.at(Json::json_pointer(pointer));
  // Only an absent member, or a parent that is no object, gives nothing. A member that is present
  // but not a string, null included, fails in textMember().
  if (!object.is_object() || !object.contains(key)) return std::nullopt;
  return textMember(doc, pointer, key);
}

// Both bounds are allowed values. A number written as 3.0 is refused, since the parser takes it as
// a floating-point one.
long long integerMember(const JsonDocument& doc, const std::string& pointer, const char* key, long long low,
                        long long high) {
  const Json& value = member(doc, pointer, key);
  if (!value.is_number_integer()) doc.fail(pointer + "/" + key, "not a whole number");
  // A value too large for long long would turn negative when converted: 18446744073709551615 would
  // become -1 and could pass a low bound of -1. It is replaced by high + 1, which fails the range
  // check, so high must be below the largest long long.
  const long long number = value.is_number_unsigned() && value.get<unsigned long long>() > 9223372036854775807ULL
                               ? high + 1
                               : value.get<long long>();
  if (number < low || number > high)
    doc.fail(pointer + "/" + key, "not between " + std::to_string(low) + " and " + std::to_string(high));
  return number;
}

}  // namespace realm::league
