#pragma once
#include <deque>
#include <string>
#include <vector>

#include "door/common/local_teletype.hpp"
#include "platform/pc/local_screen.hpp"

namespace realm::testing {

// The local teletype for tests: lines typed in advance, and everything
// written kept as text ("\r\n" line ends, "{clear}" for a cleared screen).
struct LocalScript {
  LocalScreen screen;
  std::deque<std::string> typed;
  std::string shown;
  LocalTeletype teletype{screen,
                        [this]() -> std::optional<std::string> {
                          if (typed.empty()) return std::nullopt;
                          std::string line = typed.front();
                          typed.pop_front();
                          shown += line + "\r\n";  // as the keyboard's terminal echoes it
                          return line;
                        },
                        [this](std::string_view text) {
                          for (char c : text) {
                            if (c == '\f')
                              shown += "{clear}";
                            else
                              shown += c;
                          }
                        }};

  LocalScript& type(std::string line) {
    typed.push_back(std::move(line));
    return *this;
  }
  // What was shown, split at the line ends.
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (;;) {
      std::size_t end = shown.find("\r\n", start);
      if (end == std::string::npos) {
        if (start < shown.size()) result.push_back(shown.substr(start));
        return result;
      }
      result.push_back(shown.substr(start, end - start));
      start = end + 2;
    }
  }
};

}  // namespace realm::testing
