/*
 * Turns the error code of create_directories into a RuntimeError under the caller's report name,
 * so callers check no result.
 */
#include "platform/files/make_directories.hpp"

#include <system_error>

#include "platform/files/runtime_error.hpp"

namespace realm {

void makeDirectories(const std::filesystem::path& directory, const std::string& reportName) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) throw RuntimeError(error.value(), reportName);
}

}  // namespace realm
