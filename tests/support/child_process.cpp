/*
 * Starts programs and forked copies of the test as children and waits for them within a bound. A
 * Child holds the pid, a pidfd that poll() can wait on, and the memory files with its output;
 * changedEnvironment() and addDescriptors() prepare the spawn. endWithin() and release() both
 * reap, so pid_ and end_ must show when that has happened: a reaped pid may come to name another
 * process.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace realm::testing {
namespace {

// A memory file the child writes a stream into.
int keptStream(const char* name) { return memfd_create(name, MFD_CLOEXEC); }

std::string contents(int fd) {
  std::string text;
  if (fd < 0) return text;
  char buffer[65536];
  for (off_t at = 0;;) {
    // pread() leaves the file offset alone. The child's stream shares that offset, so a plain
    // read() here would move where it writes next.
    const ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  return text;
}

std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const bool changed = std::any_of(changes.begin(), changes.end(), [&](const std::string& change) {
      // The added = keeps a change to TERM from matching TERMINFO. A bare NAME is dropped here and
      // not put back below.
      return variable.rfind(change.substr(0, change.find('=')) + "=", 0) == 0;
    });
    if (!changed) variables.push_back(variable);
  }
  for (const std::string& change : changes)
    if (change.find('=') != std::string::npos) variables.push_back(change);
  return variables;
}

// The list points into words, which must stay alive and unchanged until the spawn is done; the
// null entry ends it.
std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> list;
  for (std::string& word : words) list.push_back(word.data());
  list.push_back(nullptr);
  return list;
}

bool handedOver(const ChildSetup& setup, int number) {
  return std::any_of(setup.descriptors.begin(), setup.descriptors.end(),
                     [&](const auto& given) { return given.first == number; }) ||
         std::find(setup.terminalAs.begin(), setup.terminalAs.end(), number) != setup.terminalAs.end();
}

// Every descriptor the child is given goes first to a number above all in
// play, and only then to its own, so no copy overwrites one another still
// needs (a number handed over may be that of the test's kept streams); every
// other number is closed, so the child holds only what it was given.
void addDescriptors(posix_spawn_file_actions_t& actions, const ChildSetup& setup, int output, int errors) {
  // With {3, 5} given, output 8 and errors 9, the copies go to 10, 11 and 12, then to 3, 1 and 2;
  // 0 reads /dev/null and everything from 4 up is closed.
  std::vector<std::pair<int, int>> given = setup.descriptors;  // {the child's number, the test's descriptor}
  if (!handedOver(setup, 1)) given.emplace_back(1, output);
  if (!handedOver(setup, 2)) given.emplace_back(2, errors);
  int lastGiven = 2;
  int spare = 2;
  for (const auto& [number, fd] : given) {
    lastGiven = std::max(lastGiven, number);
    spare = std::max({spare, number, fd});
  }
  for (int number : setup.terminalAs) {
    lastGiven = std::max(lastGiven, number);
    spare = std::max(spare, number);
  }
  ++spare;
  for (std::size_t i = 0; i < given.size(); ++i)
    posix_spawn_file_actions_adddup2(&actions, given[i].second, spare + static_cast<int>(i));
  if (!setup.controllingTerminal.empty()) {
    // Opened after the descriptors have been copied up, so terminalAs may overwrite low numbers.
    // The child already leads a new session, so this open without O_NOCTTY makes the device its
    // controlling terminal.
    const int terminal = spare + static_cast<int>(given.size());
    posix_spawn_file_actions_addopen(&actions, terminal, setup.controllingTerminal.c_str(), O_RDWR, 0);
    for (int number : setup.terminalAs) posix_spawn_file_actions_adddup2(&actions, terminal, number);
  }
  for (std::size_t i = 0; i < given.size(); ++i)
    posix_spawn_file_actions_adddup2(&actions, spare + static_cast<int>(i), given[i].first);
  if (!handedOver(setup, 0)) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  for (int number = 3; number <= lastGiven; ++number)
    if (!handedOver(setup, number)) posix_spawn_file_actions_addclose(&actions, number);
  // Comes after the last copy, as it also closes the spare numbers.
  posix_spawn_file_actions_addclosefrom_np(&actions, lastGiven + 1);
}

}  // namespace

std::string describe(const ChildEnd& end) {
  if (!end.ended) return "still running at the limit";
  if (end.exited) return "exited with " + std::to_string(end.code);
  return "killed by signal " + std::to_string(end.signal);
}

std::string describe(const ProgramRun& run) {
  return "status " + std::to_string(run.status) + "\n--- output\n" + run.output + "\n--- errors\n" + run.errors;
}

Child::Child(const ChildSetup& setup) {
  output_ = keptStream("output");
  errors_ = keptStream("errors");
  std::vector<std::string> arguments = setup.arguments;
  std::vector<std::string> variables = changedEnvironment(setup.environment);
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(variables);
  if (arguments.empty() || output_ < 0 || errors_ < 0) return;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  addDescriptors(actions, setup, output_, errors_);
  if (!setup.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.directory.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  // Ignored signals and the blocked mask survive exec, so without these resets a SIGPIPE ignored
  // in the test would stay ignored in the program.
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (!setup.controllingTerminal.empty()) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attributes, flags);
  const int spawned = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    pid_ = -1;
    return;
  }
  // The unreaped child keeps its pid, so this cannot name another process. If it fails, started()
  // is false but release() still kills and reaps the child.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

Child Child::fork(const std::function<int()>& body) {
  Child child;
  child.pid_ = ::fork();
  if (child.pid_ == 0) {
    int code = kChildThrew;
    try {
      code = body();
    } catch (...) {
    }
    // Skips exit handlers and static destructors, which belong to the test this is a copy of.
    _exit(code);
  }
  if (child.pid_ > 0) child.pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, child.pid_, 0));
  return child;
}

Child::Child(Child&& other) noexcept { *this = std::move(other); }

// release() empties this object first, so the swaps leave other empty and its destructor has
// nothing to kill.
Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    release();
    std::swap(pid_, other.pid_);
    std::swap(pidfd_, other.pidfd_);
    std::swap(output_, other.output_);
    std::swap(errors_, other.errors_);
    std::swap(end_, other.end_);
  }
  return *this;
}

Child::~Child() { release(); }

void Child::release() {
  if (pid_ > 0 && !end_.ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int* fd : {&pidfd_, &output_, &errors_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  pid_ = -1;
  end_ = {};
}

bool Child::running() const {
  if (!started() || end_.ended) return false;
  pollfd gone{pidfd_, POLLIN, 0};
  // The pidfd turns readable when the process ends, reaped or not, so zero ready descriptors means
  // it still runs.
  return poll(&gone, 1, 0) == 0;
}

ChildEnd Child::endWithin(int timeoutMs) {
  if (end_.ended || pid_ <= 0) return end_;
  pollfd gone{pidfd_, POLLIN, 0};
  // A negative timeout would make poll() wait without limit, so it counts as 0.
  const bool ended = pidfd_ >= 0 && poll(&gone, 1, std::max(timeoutMs, 0)) == 1;
  if (!ended) kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  if (!ended) {
    // The child is reaped, so release() must not signal this pid. end_ keeps its defaults, and
    // later calls also report not ended.
    pid_ = -1;
    return {};
  }
  end_.ended = true;
  end_.exited = WIFEXITED(status);
  // Exit 3 gives code 3 and signal 0; a SIGTERM gives code -1 and signal 15, which status() turns
  // into 143.
  end_.code = end_.exited ? WEXITSTATUS(status) : -1;
  end_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end_;
}

void Child::signal(int number) const {
  if (pid_ > 0 && !end_.ended) kill(pid_, number);
}

std::string Child::output() const { return contents(output_); }
std::string Child::errors() const { return contents(errors_); }

std::string Child::describe() const {
  const std::string state = pid_ > 0 && !end_.ended ? "running" : testing::describe(end_);
  return state + "\n--- errors\n" + errors();
}

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                      int timeoutMs, const std::filesystem::path& directory) {
  Child child({.arguments = arguments, .directory = directory, .environment = environment});
  ProgramRun run;
  if (!child.started()) return run;
  const ChildEnd end = child.endWithin(timeoutMs);
  // A SIGKILL leaves status at -1, the same as reaching the limit; the output written until then
  // is still returned.
  if (end.ended && end.signal != SIGKILL) run.status = end.status();
  run.output = child.output();
  run.errors = child.errors();
  return run;
}

bool programFound(const std::string& program) {
  // The name goes in as $0 and not as script text, so the shell does not parse spaces or quotes in
  // it.
  return runProgram({"sh", "-c", "command -v \"$0\" >/dev/null", program}).status == 0;
}

// The temporary Child lives to the end of this expression; by then endWithin() has reaped the
// process.
ChildEnd runInChild(const std::function<int()>& body, int limitMs) { return Child::fork(body).endWithin(limitMs); }

}  // namespace realm::testing
