#pragma once
// The one way the tests start a program or a piece of themselves as a
// child process. A child is killed and reaped when its owner goes, every
// wait has a deadline, and what it writes on standard output and error is
// kept (in memory files, so no pipe can fill and stall it) for the failure
// message. The children start with every signal at its default and no
// descriptor of the test's but those handed over.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace realm::testing {

// The longest any step of a test may wait for a child before it fails:
// a bound that passes means the child hung, never that it was slow.
inline constexpr int kStepMs = 30000;

// How a child ended: its exit code, or the signal that killed it, or
// neither when it was still running at the limit (it is then killed).
struct ChildEnd {
  bool ended = false;
  bool exited = false;
  int code = -1;
  int signal = 0;
  bool exitedWith(int expected) const { return ended && exited && code == expected; }
  // The exit code; 128 + the signal; -1 when it had not ended.
  int status() const { return !ended ? -1 : exited ? code : 128 + signal; }
};

std::string describe(const ChildEnd& end);

// What a child is started with. Unlisted, its standard input reads
// /dev/null and its standard output and error are kept by the Child.
struct ChildSetup {
  std::vector<std::string> arguments{};  // the first is looked up on PATH unless it names a path
  std::filesystem::path directory{};     // where it runs; empty: the test's own directory
  std::vector<std::string> environment{};  // changes to the test's: "NAME=value" sets, "NAME" takes out
  // {the child's number, the test's descriptor}: the child gets a copy.
  std::vector<std::pair<int, int>> descriptors{};
  // A terminal device the child opens after starting a session of its own,
  // so that it becomes its controlling terminal; -1 numbers are not given it.
  std::string controllingTerminal{};
  std::vector<int> terminalAs{};  // the child's numbers for that terminal
};

// A running child process.
class Child {
 public:
  Child() = default;
  explicit Child(const ChildSetup& setup);
  // `body` run in a forked copy of the test; its result is the exit code
  // (kChildThrew when it throws). Only for code under test that ends the
  // process or may hang; the copy has the test's descriptors.
  static Child fork(const std::function<int()>& body);
  static constexpr int kChildThrew = 125;

  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  bool started() const { return pid_ > 0 && pidfd_ >= 0; }
  pid_t pid() const { return pid_; }
  // Readable once it has ended: for a poll() beside other descriptors.
  int endDescriptor() const { return pidfd_; }
  // True while it runs (it has not ended, or has and is not reaped yet).
  bool running() const;
  // Waits at most `timeoutMs` for it to end; kills it at the limit. Once
  // ended, later calls give the same end at once.
  ChildEnd endWithin(int timeoutMs);
  void signal(int number) const;

  // What it wrote on standard output and error (when they were kept).
  std::string output() const;
  std::string errors() const;
  // Its end so far and its errors, for a failure message.
  std::string describe() const;

 private:
  void release();
  pid_t pid_ = -1;
  int pidfd_ = -1;
  int output_ = -1;
  int errors_ = -1;
  ChildEnd end_;
};

// A program run to its end, as a sysop's shell runs it.
struct ProgramRun {
  int status = -1;  // the exit code; 128 + the signal; -1 not started or killed at the bound
  std::string output;
  std::string errors;
};

std::string describe(const ProgramRun& run);

// Runs `arguments` to the end (killed after `timeoutMs`), standard input
// from /dev/null, with the environment changed as ChildSetup says.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                      int timeoutMs = 120000, const std::filesystem::path& directory = {});

// True when `program` is on PATH.
bool programFound(const std::string& program);

// Runs `body` in a forked child and waits at most `limitMs` for it.
ChildEnd runInChild(const std::function<int()>& body, int limitMs);

}  // namespace realm::testing
