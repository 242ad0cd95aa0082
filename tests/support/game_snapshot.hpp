#pragma once
#include <filesystem>

#include "support/directory_snapshot.hpp"

// States of a game directory compared as the game reads them. The commit
// journal is a file kept between commits and written over: what it holds
// past its own length is left of longer journals before, and a journal of
// no changes (settled) is as good as none.

namespace realm::testing {

// `snapshot` with the journal as the commit it holds: left out when it is
// settled, cut to its own length when it holds a commit, as it is when it
// is no journal at all.
DirectorySnapshot gameView(const DirectorySnapshot& snapshot);

// The game view of `directory` once its journal is settled, as the next
// load settles it (the directory is changed so).
DirectorySnapshot settledGameView(const std::filesystem::path& directory);

// The game view `snapshot` settles to (restored into `directory` for it).
DirectorySnapshot settledGameView(const std::filesystem::path& directory, const DirectorySnapshot& snapshot);

}  // namespace realm::testing
