#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/game.hpp"
#include "console/sysop_word.hpp"
#include "door/command_line.hpp"
#include "door/door_caller.hpp"
#include "door/door_config.hpp"
#include "door/door_config_io.hpp"
#include "door/door_start.hpp"
#include "door/local_console.hpp"
#include "door/stdio_terminal.hpp"
#include "platform/clock.hpp"
#include "platform/local_screen.hpp"
#include "platform/random.hpp"
#include "platform/runtime_error.hpp"
#include "platform/visit_lock.hpp"
#include "play/visit.hpp"

namespace {

using namespace realm;

void writeOut(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The sysop's screen when standard output is not the caller's line: the
// local messages as a teletype shows them.
void mirrorToStandardOutput(std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t feed = text.find('\f', start);
    if (feed == std::string_view::npos) feed = text.size();
    writeOut(STDOUT_FILENO, text.substr(start, feed - start));
    if (feed < text.size()) writeOut(STDOUT_FILENO, isatty(STDOUT_FILENO) ? "\x1b[2J\x1b[H" : "\f");
    start = feed + 1;
  }
}

// A line typed at the sysop's keyboard (standard input).
std::optional<std::string> readKeyboardLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The caller's line on standard input and output: always open, so the
// line's messages are those of a present driver.
class StandardIoLine : public DoorLineControl {
 public:
  explicit StandardIoLine(LocalConsole& local) : local_(local) {}
  void openLine(int /*baudRate*/) override {
    open_ = true;
    local_.writeLine("Fossil initialized, setting baud rate.");
  }
  void sendDefaultColours(int foreground, int background) override {
    foreground_ = foreground;
    background_ = background;
  }
  // Closes the line at the end of the program, whichever way it ends.
  void close() {
    if (!open_) return;
    open_ = false;
    local_.writeLine("De-initializing fossil.");
  }
  int defaultForeground() const { return foreground_; }
  int defaultBackground() const { return background_; }

 private:
  LocalConsole& local_;
  bool open_ = false;
  int foreground_ = 7;
  int background_ = 0;
};

// The terminal as a caller without ANSI sees it: no colour changes at all.
class CallerTerminal : public Terminal {
 public:
  CallerTerminal(Terminal& inner, bool ansi) : inner_(inner), ansi_(ansi) {}
  void sendText(std::string_view text) override { inner_.sendText(text); }
  void sendLine(std::string_view text) override { inner_.sendLine(text); }
  void setForeground(int colour) override {
    if (ansi_) inner_.setForeground(colour);
  }
  void clearScreens() override { inner_.clearScreens(); }
  char getKey() override { return inner_.getKey(); }
  void showFile(std::string_view baseName) override { inner_.showFile(baseName); }
  std::string firstName() const override { return inner_.firstName(); }
  std::string lastName() const override { return inner_.lastName(); }

 private:
  Terminal& inner_;
  bool ansi_;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace realm;
  std::signal(SIGPIPE, SIG_IGN);
  CommandLine commandLine = parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (!commandLine.errors.empty()) {
    for (const std::string& error : commandLine.errors) std::cerr << "realmholds: " << error << "\n";
    return 1;
  }
  if (commandLine.line.kind != LineChoice::Kind::kStandardIo) {
    std::cerr << "realmholds: this build reaches the caller on standard input and output only\n";
    return 1;
  }
  const StartMode mode = startMode(commandLine.parameters);
  // With a drop file, standard input and output are the caller's line and
  // carry nothing but the caller's traffic; otherwise they are the sysop's.
  const bool sysopOnStandardIo = mode != StartMode::kDropFile;

  LocalScreen screen;
  LocalConsole local(screen, sysopOnStandardIo ? LocalConsole::LineReader(readKeyboardLine) : LocalConsole::LineReader(),
                     sysopOnStandardIo ? LocalConsole::Mirror(mirrorToStandardOutput) : LocalConsole::Mirror());
  StandardIoLine line(local);
  try {
    // The setup editor touches no game file and needs no lock.
    std::optional<VisitLock> lock = mode == StartMode::kSetup ? std::nullopt : VisitLock::tryAcquire(".");
    if (mode != StartMode::kSetup) {
      if (!lock) {
        std::cout << "Another caller is playing Realmholds right now; please try again later.\r\n";
        return 0;
      }
    }
    SystemClock clock;
    DoorConfig config = blankDoorConfig();
    DoorCaller caller;
    DoorStart start{config, caller, local, clock, line, commandLine.parameters};
    doorStart(start);

    SeededRandom random(static_cast<std::uint64_t>(clock.monotonicMs()) ^ static_cast<std::uint64_t>(getpid()));
    StdioTerminal stdio(caller.firstName, caller.lastName);
    CallerTerminal terminal(stdio, caller.ansiCapable);
    terminal.setForeground(line.defaultForeground());
    Console console(terminal);
    GameState state;
    Game game{state, console, random, clock};
    game.sysopWord = sysopWordFrom(std::getenv("REALMHOLDS_SYSOP_WORD"));
    try {
      runVisit(game);
    } catch (...) {
      line.close();
      throw;
    }
  } catch (const ProgramExit& end) {
    return end.code();
  } catch (const RuntimeError& error) {
    screen.writeText(error.report());
    screen.writeText("\r\n");
    std::cerr << error.report() << "\n";
    return error.code();
  }
}
