#pragma once
#include <filesystem>

// A path finds the call without its namespace.
inline bool present(const std::filesystem::path& file) { return exists(file); }
