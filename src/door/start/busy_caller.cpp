#include "door/start/busy_caller.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "door/common/small_file.hpp"
#include "door/common/door_text.hpp"
#include "door/config/door_config.hpp"
#include "door/config/door_config_io.hpp"
#include "door/dropfiles/door32_sys.hpp"
#include "door/dropfiles/drop_file_path.hpp"
#include "door/dropfiles/drop_files.hpp"
#include "door/line/telnet_filter.hpp"
#include "platform/line/line.hpp"
#include "platform/pc/local_screen.hpp"
#include "platform/files/runtime_error.hpp"

namespace realm {

namespace {

// A FIFO named as Config.dor or the drop file would hold the second copy in
// open() for ever, so the busy caller would never be told. Such a file
// counts as missing, as does one that cannot be read: the busy line then
// goes to standard output.
std::optional<std::vector<std::string>> fileLines(const std::optional<std::filesystem::path>& path) {
  if (!path) return std::nullopt;
  try {
    std::optional<std::string> bytes = readSmallFileCut(*path, path->filename().string());
    if (!bytes) return std::nullopt;
    return splitTextLines(*bytes);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

// The DOOR32.SYS of this start, if there is one.
std::optional<std::vector<std::string>> door32Lines(const CommandLine& commandLine,
                                                    const std::filesystem::path& gameDirectory) {
  const DoorOptions& options = commandLine.options;
  if (options.dropFile) {
    if (dropFileTypeOf(options.dropFile->filename().string(), 0) != kBbsDoor32) return std::nullopt;
    return fileLines(options.dropFile);
  }
  std::optional<std::vector<std::string>> config = fileLines(gameDirectory / kConfigFileName);
  if (!config || config->size() < 4 || (*config)[3].empty() || (*config)[3][0] != '8') return std::nullopt;
  return fileLines(findFileAnyCase(gameDirectory, kDoor32FileName));
}

// A terminal's line discipline would hold a key until Enter: for the wait
// the terminal hands over each key as it comes, without echo or signals,
// and gets its own mode back afterwards. Nothing for a pipe or a socket.
class KeyAtATime {
 public:
  explicit KeyAtATime(int fd) : fd_(fd) {
    if (!isatty(fd_) || tcgetattr(fd_, &saved_) != 0) return;
    termios keys = saved_;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    changed_ = tcsetattr(fd_, TCSANOW, &keys) == 0;
  }
  ~KeyAtATime() {
    if (changed_) tcsetattr(fd_, TCSANOW, &saved_);
  }
  KeyAtATime(const KeyAtATime&) = delete;
  KeyAtATime& operator=(const KeyAtATime&) = delete;

 private:
  int fd_;
  termios saved_{};
  bool changed_ = false;
};

// A BBS clears the screen when a door ends, so the busy line stays until the
// caller presses a key or leaves, or for `waitMs`, to be read.
void waitForBusyCallersKey(int input, int waitMs) {
  const bool telnet = isTcpSocket(input);
  const KeyAtATime keys(input);
  TelnetFilter filter;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    const long long left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return;
    pollfd answer{input, POLLIN, 0};
    if (poll(&answer, 1, static_cast<int>(left)) != 1) return;
    if ((answer.revents & POLLIN) == 0) return;  // hung up, or no line at all
    char buffer[kLineReadBytes];
    const ssize_t n = ::read(input, buffer, sizeof buffer);
    if (n <= 0) return;
    // A telnet client's own negotiation is not the caller pressing a key.
    if (!telnet || !filter.receive(std::string_view(buffer, static_cast<std::size_t>(n))).data.empty()) return;
  }
}

}  // namespace

std::optional<DoorCaller> busyCaller(const CommandLine& commandLine, const std::filesystem::path& gameDirectory) {
  DoorConfig config = blankDoorConfig();
  if (std::optional<std::vector<std::string>> lines = fileLines(gameDirectory / kConfigFileName))
    applyConfigLines(config, *lines);
  // The readers' messages go nowhere: a watched console keeps them off
  // standard error, which belongs to the one visit that plays.
  LocalScreen screen;
  LocalTeletype quiet(screen, {}, [](std::string_view) {});
  DoorCaller caller;
  try {
    readDropFile({config.bbsType, commandLine.parameters, gameDirectory, commandLine.options.dropFile,
                  commandLine.options.identityReal, commandLine.options.ansi},
                 caller, quiet);
  } catch (const ProgramExit&) {
    return std::nullopt;
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
  return caller;
}

int busyCallerDescriptor(const CommandLine& commandLine, const std::filesystem::path& gameDirectory,
                         const DescriptorProbe& probe) {
  if (commandLine.line.kind == LineChoice::Kind::kDescriptor) return commandLine.line.descriptor;
  if (commandLine.line.kind == LineChoice::Kind::kStandardIo) {
    if (std::optional<std::vector<std::string>> lines = door32Lines(commandLine, gameDirectory)) {
      DoorCaller caller;
      readDoor32Lines(*lines, caller);
      CallerLinePlan plan =
          planCallerLine(commandLine.line, caller, probe, standardTerminal(commandLine.options.sysopWatch));
      if (plan.line.kind == LineChoice::Kind::kDescriptor) return plan.line.descriptor;
    }
  }
  return STDOUT_FILENO;
}

void tellBusyCaller(int descriptor, int waitMs) {
  std::string text = std::string(kGameBusy) + "\r\n";
  std::string_view rest = text;
  while (!rest.empty()) {
    pollfd room{descriptor, POLLOUT, 0};
    // A caller who reads nothing for a few seconds is not waited for.
    if (poll(&room, 1, 5000) != 1) return;
    ssize_t n = ::write(descriptor, rest.data(), rest.size());
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  waitForBusyCallersKey(descriptor == STDOUT_FILENO ? STDIN_FILENO : descriptor, waitMs);
}

}  // namespace realm
