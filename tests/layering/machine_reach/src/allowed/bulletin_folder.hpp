#pragma once
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "low/descriptor.hpp"

// What a game floor may do with these headers: a path as a value, a number
// read from text, an error number, the calls of its own objects; a comment
// may name exists() or rand().
inline std::filesystem::path bulletinFile(const std::filesystem::path& directory) { return directory / "B.TXT"; }
inline double reading(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
inline int missing() { return ENOENT; }
template <typename File>
void finish(File& file, File* other) {
  file.close();
  other->exists();
}
inline void drop(std::vector<int>& values) { std::erase(values, 3); }
