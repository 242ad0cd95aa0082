#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A bundle: the packets of one hub run for every member, as one zip archive
// (the FTN way of sending mail in bulk, through libarchive), so that the
// hub writes the run's packets once and each member's outgoing folder
// holds one file whatever the number of packets. Its name is the league's
// own, "LEAGUE_NNNNNNNN.rlb" (8 hex digits, a number the hub never gives
// twice), not an ARCmail name: a board's inbound may be shared with the
// network's mail, whose tosser takes every ".mo0"-".su9" file for its own.
// binkd sends it as it sends any file a flow file names.

namespace realm::league {

inline constexpr const char* kBundleExtension = ".rlb";

// The name of the hub's bundle numbered `number`.
std::string bundleFileName(const std::string& league, unsigned long long number);
// Whether a name in the inbound is one of this league's bundles.
bool isBundleFileName(std::string_view name, const std::string& league);
// The number a bundle's name gives, or nothing for another name.
std::optional<unsigned long long> bundleNumberOfName(std::string_view name, const std::string& league);

// One file of a bundle: the name it is stored under and its bytes. The name
// is the sender's word, never a path here.
struct BundleEntry {
  std::string name;
  std::string bytes;
};

// The zip archive of `entries`, each dated `timeSeconds`.
std::string bundleBytes(const std::vector<BundleEntry>& entries, long long timeSeconds);

// What a reader takes: at most `maxEntries` entries of at most `maxEntryBytes`
// bytes each, from a file of at most `maxFileBytes`.
struct BundleLimits {
  std::size_t maxEntries = 0;
  std::size_t maxEntryBytes = 0;
  std::size_t maxFileBytes = 0;
};

// The entries of the bundle file `path`, read into memory in archive order
// and never written anywhere, or why the file is no bundle to take: not a
// regular file, not a readable zip archive, an entry that is no plain file
// or over the limits.
std::variant<std::vector<BundleEntry>, std::string> readBundle(const std::filesystem::path& path,
                                                               const BundleLimits& limits);

}  // namespace realm::league
