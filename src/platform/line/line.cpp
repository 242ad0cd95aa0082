#include "platform/line/line.hpp"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <optional>

#include "platform/line/line_writer.hpp"

namespace realm {

namespace {

// The device speed of each speed of the table; none for any other speed.
std::optional<speed_t> tableSpeed(int bitsPerSecond) {
  switch (bitsPerSecond) {
    case 300: return B300;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    default: return std::nullopt;
  }
}

// Bytes queued before they are written without waiting for a flush.
constexpr std::size_t kSendQueueLimit = 4096;

// A connection that dies without a word (a modem or Wi-Fi gone, a router that
// forgot the connection) sends nothing to say so: the kernel probes one idle
// for a minute, every ten seconds, and after six probes unanswered fails it,
// which the next read reports as a lost carrier.
void keepConnectionAlive(int socket) {
  const int on = 1, idleSeconds = 60, probeSeconds = 10, probes = 6;
  setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
  setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &probeSeconds, sizeof probeSeconds);
  setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

class DescriptorLine final : public Line {
 public:
  enum class Kind { standard, descriptor, device };

  DescriptorLine(Kind kind, int in, int out, std::string path, OutputWaits waits)
      : kind_(kind), in_(in), out_(out), path_(std::move(path)), waits_(waits), writer_(waits) {}
  ~DescriptorLine() override {
    close();
    if (kind_ == Kind::device && in_ >= 0) ::close(in_);
  }

  bool open() override {
    if (kind_ == Kind::device && in_ < 0) {
      // Without waiting for the modem's carrier, and only a character device:
      // a path that leads elsewhere would have the screens written into a file.
      in_ = out_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
      if (in_ < 0) return false;
      struct stat info {};
      if (fstat(in_, &info) != 0 || !S_ISCHR(info.st_mode)) {
        ::close(in_);
        in_ = out_ = -1;
        return false;
      }
    }
    if (in_ < 0 || fcntl(in_, F_GETFL) < 0 || fcntl(out_, F_GETFL) < 0) return false;
    lost_ = false;
    struct stat input {};
    const bool known = fstat(in_, &input) == 0;
    inputIsSocket_ = known && S_ISSOCK(input.st_mode);
    writer_.use(out_);
    if (isTcpSocket(in_)) keepConnectionAlive(in_);
    if (isatty(in_) && tcgetattr(in_, &savedMode_) == 0) {
      termios raw = savedMode_;
      cfmakeraw(&raw);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      if (kind_ == Kind::device) {
        raw.c_cflag &= static_cast<tcflag_t>(~(CLOCAL | CSTOPB | PARENB | CSIZE));
        raw.c_cflag |= CS8 | CREAD;
      }
      modeSaved_ = tcsetattr(in_, TCSANOW, &raw) == 0;
      if (modeSaved_) rememberTerminalMode(in_, savedMode_);
    }
    opened_ = true;
    return true;
  }

  // Mended: every speed the table does not name (38400 and faster, which
  // the drop files give as 0 or as 32767) set the device to 19200, so the
  // door broke the line of a faster caller. The device now keeps its speed
  // unless the drop file names one of the table's and the device takes it.
  void setSpeed(int bitsPerSecond) override {
    if (kind_ != Kind::device || in_ < 0) return;
    termios mode{};
    if (tcgetattr(in_, &mode) != 0) return;
    const speed_t inputBefore = cfgetispeed(&mode);
    const speed_t outputBefore = cfgetospeed(&mode);
    mode.c_cflag &= static_cast<tcflag_t>(~(CSTOPB | PARENB | CSIZE));
    mode.c_cflag |= CS8;
    const std::optional<speed_t> speed = tableSpeed(bitsPerSecond);
    if (speed) {
      cfsetispeed(&mode, *speed);
      cfsetospeed(&mode, *speed);
    }
    if (tcsetattr(in_, TCSANOW, &mode) != 0 || !speed) return;
    // A device that does not run at the speed goes back to its own.
    termios taken{};
    if (tcgetattr(in_, &taken) == 0 && cfgetospeed(&taken) == *speed) return;
    cfsetispeed(&mode, inputBefore);
    cfsetospeed(&mode, outputBefore);
    tcsetattr(in_, TCSANOW, &mode);
  }

  // The device's RTS/CTS handshake, as Config.dor's CTS line asks. The mode
  // the device had before the visit comes back at close().
  void setHardwareFlowControl(bool on) override {
    if (kind_ != Kind::device || in_ < 0) return;
    termios mode{};
    if (tcgetattr(in_, &mode) != 0) return;
    if (on)
      mode.c_cflag |= CRTSCTS;
    else
      mode.c_cflag &= static_cast<tcflag_t>(~CRTSCTS);
    tcsetattr(in_, TCSANOW, &mode);
  }

  void send(std::string_view bytes) override {
    if (lost_) return;
    queued_.append(bytes);
    if (queued_.size() >= kSendQueueLimit) writeQueued(std::nullopt);
  }

  bool dataReady() override {
    if (received_.empty()) fill();
    return !received_.empty();
  }

  std::optional<char> receive() override {
    if (received_.empty()) fill();
    if (received_.empty()) return std::nullopt;
    char c = received_.front();
    received_.pop_front();
    return c;
  }

  std::string takeReceived() override {
    if (received_.empty()) fill();
    std::string bytes(received_.begin(), received_.end());
    received_.clear();
    return bytes;
  }

  bool carrierLost() override {
    if (hangupSignalled() || in_ < 0) return true;
    if (!lost_ && farEndGone()) lost_ = true;
    if (received_.empty()) fill();
    if (kind_ == Kind::device && !lost_) {
      int status = 0;
      if (ioctl(in_, TIOCMGET, &status) == 0 && (status & TIOCM_CAR) == 0) lost_ = true;
    }
    return lost_;
  }

  // The bytes are the kernel's once written, and it sends them while the
  // door waits; a flush never waits for a device to empty (flow control may
  // hold it off for ever). Only close() waits for a device to send what it
  // holds, before its mode changes back, and for a while only.
  void flush() override { writeQueued(std::nullopt); }

  void close() override {
    if (!opened_) return;
    const LineWriter::Clock::time_point until =
        LineWriter::Clock::now() + std::chrono::milliseconds(waits_.closingMs);
    writeQueued(until);
    if (kind_ == Kind::device) {
      if (lost_) {
        writer_.dropUnsent();
      } else if (!writer_.drainDevice(until)) {
        lost_ = true;
      }
    }
    if (modeSaved_) tcsetattr(in_, TCSANOW, &savedMode_);
    if (modeSaved_) forgetTerminalMode(in_);
    modeSaved_ = false;
    opened_ = false;
  }

  int waitDescriptor() const override { return lost_ ? -1 : in_; }
  bool outputPending() override { return !lost_ && (!queued_.empty() || writer_.outputPending()); }

  void setStallCheck(StallCheck check) override { writer_.setStallCheck(std::move(check)); }

 private:
  // Reads whatever has arrived, without waiting.
  // As a modem drops its carrier whatever its buffer holds, a line whose far
  // end has gone is lost at once, keys typed ahead or not (else a burst of
  // keys and a hang-up would keep the door busy for minutes): a terminal or socket hung up, the input pipe's writer closed (a
  // BBS closes it when its caller goes, and a pipe can hold twenty minutes
  // of keys typed ahead), the output pipe's reader closed. A TCP caller who
  // closes shows first only as the end of what it sends (the whole hang-up
  // shows once the door writes to it again, and a flood of keys the door
  // answers silently could put that off for minutes): on a socket that end
  // is the caller gone too.
  bool farEndGone() const {
    pollfd ends[2] = {{in_, static_cast<short>(inputIsSocket_ ? POLLRDHUP : 0), 0}, {out_, 0, 0}};
    const nfds_t count = out_ >= 0 && out_ != in_ ? 2 : 1;
    if (poll(ends, count, 0) <= 0) return false;
    const short inputGone = POLLERR | POLLHUP | POLLNVAL | POLLRDHUP;
    if ((ends[0].revents & inputGone) != 0) return true;
    return count == 2 && (ends[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  }

  void fill() {
    if (lost_ || in_ < 0) return;
    pollfd ready{in_, POLLIN, 0};
    if (poll(&ready, 1, 0) != 1) return;
    char buffer[kLineReadBytes];
    ssize_t n = ::read(in_, buffer, sizeof buffer);
    if (n > 0) {
      received_.insert(received_.end(), buffer, buffer + n);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // End of file, EIO on a hung-up terminal, a reset connection.
      lost_ = true;
    }
  }

  // Writes what is queued; a caller given up loses the rest. Bytes sent
  // meanwhile (by a stall check) are queued behind it, never written ahead.
  void writeQueued(std::optional<LineWriter::Clock::time_point> until) {
    if (writing_) return;
    writing_ = true;
    struct Done {
      bool& writing;
      ~Done() { writing = false; }
    } done{writing_};
    while (!queued_.empty() && !lost_) {
      const std::string pending = std::move(queued_);
      queued_.clear();
      if (!writer_.writeAll(pending, until)) lost_ = true;
    }
    queued_.clear();
  }

  Kind kind_;
  int in_;
  int out_;
  std::string path_;
  OutputWaits waits_;
  LineWriter writer_;
  bool opened_ = false;
  bool writing_ = false;
  bool lost_ = false;
  bool modeSaved_ = false;
  bool inputIsSocket_ = false;
  termios savedMode_{};
  std::string queued_;
  std::deque<char> received_;
};

}  // namespace

std::uint8_t baudCode(int bitsPerSecond) {
  switch (bitsPerSecond) {
    case 300: return 0x43;
    case 1200: return 0x83;
    case 2400: return 0xA3;
    case 4800: return 0xC3;
    case 9600: return 0xE3;
    // Intended: 19200 and every speed the table does not name share the
    // rate code 000, which a FOSSIL driver takes for 19200. A serial device
    // here is set to the table's own speeds only (setSpeed).
    default: return 0x03;
  }
}

int speedOfBaudCode(std::uint8_t code) {
  switch (code & 0xE0) {
    case 0x40: return 300;
    case 0x80: return 1200;
    case 0xA0: return 2400;
    case 0xC0: return 4800;
    case 0xE0: return 9600;
    default: return 19200;
  }
}

std::string Line::takeReceived() {
  std::string bytes;
  while (bytes.size() < kLineReadBytes) {
    const std::optional<char> c = receive();
    if (!c) break;
    bytes += *c;
  }
  return bytes;
}

std::unique_ptr<Line> makeStandardLine(OutputWaits waits) {
  return std::make_unique<DescriptorLine>(DescriptorLine::Kind::standard, STDIN_FILENO, STDOUT_FILENO, "", waits);
}

std::unique_ptr<Line> makeDescriptorLine(int descriptor, OutputWaits waits) {
  return std::make_unique<DescriptorLine>(DescriptorLine::Kind::descriptor, descriptor, descriptor, "", waits);
}

std::unique_ptr<Line> makeDeviceLine(std::string path, OutputWaits waits) {
  return std::make_unique<DescriptorLine>(DescriptorLine::Kind::device, -1, -1, std::move(path), waits);
}

bool isTcpSocket(int descriptor) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  int type = 0;
  socklen_t typeLength = sizeof type;
  if (getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0 || type != SOCK_STREAM) return false;
  return address.ss_family == AF_INET || address.ss_family == AF_INET6;
}

}  // namespace realm
