/*
 * Makes a directory and its missing parents on disk; one already there is no error, a failure
 * throws.
 */
#pragma once
#include <filesystem>

inline void makeFolder(const std::filesystem::path& directory) { std::filesystem::create_directories(directory); }
