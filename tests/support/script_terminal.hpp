#pragma once
#include <deque>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.hpp"

namespace realm::testing {

// Thrown when a test gave fewer keys than the code asked for.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("scripted terminal ran out of keys") {}
};

// A terminal fed from a queue of keys that records everything sent.
// `output` holds every byte sent (sendLine adds CR LF); colour changes,
// clears and files shown are recorded in `output` as markers too, so a test
// can compare the whole exchange, and separately in their own lists.
class ScriptTerminal : public Terminal {
 public:
  explicit ScriptTerminal(std::string keys = {}, std::string first = "JOHN", std::string last = "DOE")
      : keys_(keys.begin(), keys.end()), first_(std::move(first)), last_(std::move(last)) {}

  // Adds keys to the end of the queue; "\r" is Enter.
  void type(std::string_view keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  // Adds a line of text followed by Enter.
  void typeLine(std::string_view line) {
    type(line);
    type("\r");
  }
  std::size_t keysLeft() const { return keys_.size(); }
  // Pages as the door kit's terminal does: after every 23 list lines since
  // the last clear or pause, "<More>", a key from the script, six
  // backspaces. Off unless a test turns it on.
  void setPaging(bool on) { paging_ = on; }

  void sendText(std::string_view text) override;
  void sendLine(std::string_view text) override;
  void setForeground(int colour) override;
  void clearScreens() override;
  char getKey() override;
  // Counts the looks; the look after `hangUpAfterChecks` of them finds the
  // caller gone and throws ProgramExit(0, "carrier lost"), as the door's
  // terminal does. Never, while it is negative.
  void endIfCallerGone() override;
  int hangUpAfterChecks = -1;
  int callerChecks = 0;
  void showFile(std::string_view baseName) override;
  // Shown (and recorded as showFile records it) only for a base name in
  // `filesThere`, the optional files the test put in the game directory.
  bool showFileIfAny(std::string_view baseName) override;
  std::set<std::string, std::less<>> filesThere;
  std::string firstName() const override { return first_; }
  std::string lastName() const override { return last_; }

  // Everything sent as plain text, without markers.
  std::string text;
  // Text with markers: "{c7}" for a colour, "{clear}", "{file HELPB}".
  std::string output;
  std::vector<int> colours;
  std::vector<std::string> filesShown;
  int clears = 0;
  int listLines = 0;
  int currentColour = 7;
  // Text sent, split into lines at CR LF (the last, unfinished line included).
  std::vector<std::string> lines() const;
  // Forgets what was recorded so far.
  void clearRecord();

 private:
  std::deque<char> keys_;
  std::string first_, last_;
  bool paging_ = false;
  int pageLines_ = 0;
};

}  // namespace realm::testing
