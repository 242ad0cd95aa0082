#pragma once

// The control keys the terminal gives a meaning of its own.

namespace realm {

inline constexpr char kCtrlA = 1;
inline constexpr char kCtrlC = 3;
inline constexpr char kCtrlK = 11;
inline constexpr char kCtrlN = 14;
inline constexpr char kCtrlS = 19;
inline constexpr char kCtrlZ = 26;
inline constexpr char kEscape = 27;

}  // namespace realm
