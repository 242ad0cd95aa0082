#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace realm {
namespace {

const std::string kFolder = "door/dropfiles/";

// The drop-file parts each part (a header with its source) includes, by
// the file name without its extension.
std::map<std::string, std::set<std::string>> dropFileIncludes() {
  std::map<std::string, std::set<std::string>> includes;
  const std::filesystem::path folder = std::filesystem::path(REALM_SOURCE_DIR) / "src" / kFolder;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
    const std::string part = entry.path().stem().string();
    includes[part];
    std::ifstream in(entry.path());
    const std::string prefix = "#include \"" + kFolder;
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with(prefix)) continue;
      const std::string name = line.substr(prefix.size(), line.find(".hpp\"") - prefix.size());
      if (name != part) includes[part].insert(name);
    }
  }
  return includes;
}

// The path search, the readers and the one entry point stand one above the
// other: no two drop-file parts include each other, directly or through
// others.
TEST(DropFileParts, IncludeEachOtherInOneDirectionOnly) {
  const std::map<std::string, std::set<std::string>> includes = dropFileIncludes();
  ASSERT_TRUE(includes.contains("drop_files"));
  ASSERT_TRUE(includes.contains("drop_file_path"));
  std::map<std::string, int> state;  // 1 on the walk, 2 done
  std::vector<std::string> walk;
  std::function<void(const std::string&)> visit = [&](const std::string& part) {
    state[part] = 1;
    walk.push_back(part);
    for (const std::string& next : includes.at(part)) {
      if (!includes.contains(next)) continue;
      if (state[next] == 1) {
        std::string cycle;
        for (auto it = std::find(walk.begin(), walk.end(), next); it != walk.end(); ++it) cycle += *it + " -> ";
        ADD_FAILURE() << "include cycle: " << cycle << next;
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    walk.pop_back();
    state[part] = 2;
  };
  for (const auto& [part, unused] : includes)
    if (state[part] == 0) visit(part);
}

}  // namespace
}  // namespace realm
