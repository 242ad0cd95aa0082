/*
 * Reads HOME from the process environment; the result is null when HOME is unset.
 */
#pragma once
#include <cstdlib>

inline const char* home() { return std::getenv("HOME"); }
