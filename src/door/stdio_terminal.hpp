#pragma once
#include <string>

#include "console/terminal.hpp"

namespace realm {

// A plain terminal on standard input and output with ANSI colours, for a
// local visit until the door's own remote terminal takes over.
class StdioTerminal : public Terminal {
 public:
  StdioTerminal(std::string first, std::string last);
  ~StdioTerminal() override;
  void sendText(std::string_view text) override;
  void sendLine(std::string_view text) override;
  void setForeground(int colour) override;
  void clearScreens() override;
  char getKey() override;
  void showFile(std::string_view baseName) override;
  std::string firstName() const override { return first_; }
  std::string lastName() const override { return last_; }

 private:
  void flush();
  std::string first_, last_, pending_;
  int lines_ = 0;
  bool raw_ = false;
};

}  // namespace realm
