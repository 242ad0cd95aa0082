// The README, the guide's pages and the manual pages point at what is
// there: every relative link of a page names a file beside it, in the
// source and as installed, and every manual page named in a manual page is
// installed (ours) or on the system (another program's).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "guide_pages.hpp"
#include "support/fixture.hpp"

namespace realm::e2e {
namespace {

// The README and the guide's pages under `root` (a source tree, or the
// installed documentation directory).
std::vector<std::filesystem::path> pagesUnder(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> pages{root / "README.md"};
  for (const auto& entry : std::filesystem::directory_iterator(root / "docs"))
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  return pages;
}

// The targets of the page's links that name a file: not a web address, not
// an anchor of the page itself; without their own anchor.
std::vector<std::string> fileLinks(const std::filesystem::path& page) {
  static const std::regex kLink(R"(\]\(([^)\s]+)\))");
  std::vector<std::string> targets;
  const std::string text = fileText(page);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kLink); it != std::sregex_iterator(); ++it) {
    std::string target = (*it)[1];
    if (target.starts_with("#") || target.find("://") != std::string::npos || target.starts_with("mailto:")) continue;
    targets.push_back(target.substr(0, target.find('#')));
  }
  return targets;
}

void expectEveryLinkHolds(const std::filesystem::path& root) {
  const std::vector<std::filesystem::path> pages = pagesUnder(root);
  ASSERT_GT(pages.size(), 1u) << root;
  for (const std::filesystem::path& page : pages)
    for (const std::string& target : fileLinks(page))
      EXPECT_TRUE(std::filesystem::is_regular_file(page.parent_path() / target))
          << page.lexically_relative(root) << " links to " << target << ", which is not there";
}

TEST(GuideLinks, EveryLinkOfTheReadmeAndTheGuideNamesAFileOfTheSource) { expectEveryLinkHolds(REALM_SOURCE_DIR); }

TEST(GuideLinks, EveryLinkHoldsInTheInstalledDocumentation) {
  testing::TempDir dir;
  ASSERT_TRUE(installedForTheGuide(dir.path()));
  expectEveryLinkHolds(dir.path() / "usr/local/share/doc/realmholds");
}

// The pages `page` names, "name(section)", as its .BR lines and \fB..\fR(
// do.
std::set<std::pair<std::string, std::string>> namedPages(const std::filesystem::path& page) {
  static const std::regex kNamed(R"((?:^\.BR |\\fB)([A-Za-z0-9_.\\-]+?)(?:\\fR)? ?\(([1-9])\))");
  std::set<std::pair<std::string, std::string>> named;
  std::istringstream in(fileText(page));
  for (std::string line; std::getline(in, line);)
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kNamed); it != std::sregex_iterator(); ++it)
      named.insert({replacedAll((*it)[1], "\\-", "-"), (*it)[2]});
  return named;
}

// True when another program's page `name`(`section`) is on this system, or
// when the system keeps no manual pages at all (a container's dpkg may
// leave them out: ls(1) is missing too), so none can be looked for.
bool onTheSystem(const std::string& name, const std::string& section) {
  const auto installed = [](const std::string& page, const std::string& in) {
    for (const char* suffix : {"", ".gz"})
      if (std::filesystem::exists("/usr/share/man/man" + in + "/" + page + "." + in + suffix)) return true;
    return false;
  };
  return installed(name, section) || !installed("ls", "1");
}

TEST(GuideLinks, EveryManualPageNamedIsInstalledAndOursNameEachOther) {
  testing::TempDir dir;
  ASSERT_TRUE(installedForTheGuide(dir.path()));
  const std::filesystem::path man6 = dir.path() / "usr/local/share/man/man6";
  std::set<std::string> ours;
  for (const auto& entry : std::filesystem::directory_iterator(man6)) ours.insert(entry.path().stem().string());
  ASSERT_GE(ours.size(), 4u);

  for (const std::string& page : ours) {
    const std::set<std::pair<std::string, std::string>> named = namedPages(man6 / (page + ".6"));
    for (const auto& [name, section] : named) {
      const bool installed = name.starts_with("realmholds") ? section == "6" && ours.contains(name)
                                                            : onTheSystem(name, section);
      EXPECT_TRUE(installed) << page << "(6) names " << name << "(" << section << "), which is not installed";
    }
    // Each of our pages leads to all the others.
    for (const std::string& other : ours) {
      if (other != page) {
        EXPECT_TRUE(named.contains({other, "6"})) << page << "(6) does not name " << other << "(6)";
      }
    }
  }
}

}  // namespace
}  // namespace realm::e2e
