/*
 * Prints a number straight to standard output, not to a stream the caller passes in.
 */
#pragma once
#include <ostream>

inline void show(int x) { std::cout << x; }
