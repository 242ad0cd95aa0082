#pragma once
#include <filesystem>
#include <string>

namespace realm {

// Creates `directory` and whatever of its parents is missing; one that is
// already there is no error. A failure (a file in the way, no permission)
// is RuntimeError(errno, reportName).
void makeDirectories(const std::filesystem::path& directory, const std::string& reportName);

}  // namespace realm
