#include "door/line/caller_line.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <deque>

#include "door/dropfiles/door32_sys.hpp"
#include "platform/line/inherited_descriptors.hpp"
#include "support/fixture.hpp"

namespace realm {
namespace {

using namespace std::string_literals;

// A raw line: bytes arrive in the chunks a test gives, as separate reads;
// what is sent is kept, and what has been flushed.
struct FakeLine : Line {
  std::deque<std::string> chunks;
  std::string arrived;  // the current chunk, not yet taken
  std::string sent;
  std::string flushed;
  int opens = 0;
  bool lost = false;

  bool open() override {
    ++opens;
    return true;
  }
  void setSpeed(int) override {}
  void send(std::string_view bytes) override { sent += bytes; }
  bool dataReady() override {
    if (arrived.empty() && !chunks.empty()) {
      arrived = chunks.front();
      chunks.pop_front();
    }
    return !arrived.empty();
  }
  std::optional<char> receive() override {
    if (!dataReady()) return std::nullopt;
    char c = arrived.front();
    arrived.erase(0, 1);
    return c;
  }
  bool carrierLost() override { return lost; }
  void flush() override { flushed = sent; }
  void close() override {}
  int waitDescriptor() const override { return 7; }
};

// Everything the caller's side yields, key by key, for each chunk in turn.
std::string keysOf(Line& line) {
  std::string keys;
  while (std::optional<char> c = line.receive()) keys += *c;
  return keys;
}

struct Layered {
  FakeLine* raw;
  std::unique_ptr<Line> line;
  explicit Layered(LineLayers layers) {
    auto fake = std::make_unique<FakeLine>();
    raw = fake.get();
    line = layerLine(std::move(fake), layers);
  }
};

const std::string kIac = "\xff";
const std::string kOpening = "\xff\xfb\x01\xff\xfb\x03\xff\xfd\x03";  // WILL ECHO, WILL SGA, DO SGA

TEST(TelnetLayer, OpensWithTheNegotiationOnceAndFlushesIt) {
  Layered t({.telnet = true});
  ASSERT_TRUE(t.line->open());
  EXPECT_EQ(t.raw->flushed, kOpening);
  t.line->close();
  ASSERT_TRUE(t.line->open());  // taken again after the sysop's shell
  EXPECT_EQ(t.raw->sent, kOpening);
  EXPECT_EQ(t.raw->opens, 2);
}

TEST(TelnetLayer, CommandsAreTakenOutOfWhatTheCallerTypes) {
  struct Row {
    const char* what;
    std::vector<std::string> reads;
    std::string keys;
    std::string reply;  // sent back at once
  };
  const Row kRows[] = {
      {"IAC IAC is one 255", {"a\xff\xff" "b"}, "a\xff" "b", ""},
      {"IAC IAC split over two reads", {"a\xff", "\xff" "b"}, "a\xff" "b", ""},
      {"IAC WILL of an unknown option is refused and stripped", {"x\xff\xfb\x18y"}, "xy", "\xff\xfe\x18"},
      {"IAC DO of an unknown option is refused", {"\xff\xfd\x1fq"}, "q", "\xff\xfc\x1f"},
      {"a subnegotiation split over reads is stripped whole",
       {"1\xff\xfa\x18", "\x00xterm", "\xff", "\xf0" "2"}, "12", ""},
      {"a NOP is dropped", {"a\xff\xf1" "b"}, "ab", ""},
      {"CR LF is one Enter", {"n\r\ny"}, "n\ry", ""},
      {"CR NUL is one Enter, split over reads", {"n\r", "\0y"s}, "n\ry", ""},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    Layered t({.telnet = true});
    t.line->open();
    t.raw->sent.clear();
    t.raw->flushed.clear();
    std::string keys;
    for (const std::string& read : row.reads) {
      t.raw->chunks.push_back(read);
      keys += keysOf(*t.line);
    }
    EXPECT_EQ(keys, row.keys);
    EXPECT_EQ(t.raw->sent, row.reply);
    EXPECT_EQ(t.raw->flushed, row.reply);  // answered at once, not at the next wait
  }
}

TEST(LineLayers, WhatIsSentToTheCaller) {
  struct Row {
    const char* what;
    LineLayers layers;
    std::string text;
    std::string sent;
  };
  const Row kRows[] = {
      {"telnet doubles a 255", {.telnet = true}, "a\xff" "b", "a\xff\xff" "b"},
      {"telnet leaves other bytes alone", {.telnet = true}, "\x1b[01;33m\xc4\r\n", "\x1b[01;33m\xc4\r\n"},
      {"utf8 translates box drawing", {.utf8 = true}, "\xda\xc4\xbf\r\n\xb3 \xb3\r\n\xc0\xc4\xd9",
       "\u250c\u2500\u2510\r\n\u2502 \u2502\r\n\u2514\u2500\u2518"},
      {"utf8 translates double lines and shades", {.utf8 = true}, "\xc9\xcd\xbb\xb0\xb1\xb2\xdb",
       "\u2554\u2550\u2557\u2591\u2592\u2593\u2588"},
      {"utf8 keeps controls, escapes and ASCII", {.utf8 = true}, "\x1b[2J\x0c\x07Hi\x7f", "\x1b[2J\x0c\x07Hi\x7f"},
      {"utf8 and telnet: a translated 255 is not doubled", {.telnet = true, .utf8 = true}, "\xff", "\u00a0"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    Layered t(row.layers);
    t.line->send(row.text);
    EXPECT_EQ(t.raw->sent, row.sent);
  }
}

TEST(LineLayers, NoLayerIsTheRawLineItselfAndUtf8AloneSpeaksNoTelnet) {
  auto fake = std::make_unique<FakeLine>();
  Line* raw = fake.get();
  EXPECT_EQ(layerLine(std::move(fake), {}).get(), raw);

  Layered t({.utf8 = true});
  t.line->open();
  EXPECT_EQ(t.raw->sent, "");  // no telnet negotiation
  // 255 and 251 are no UTF-8 and go; the 01 behind them is no telnet option.
  t.raw->chunks.push_back("\xff\xfb\x01\r\n"s);
  EXPECT_EQ(keysOf(*t.line), "\x01\r\n");  // CR LF folding is the terminal's
  EXPECT_EQ(t.line->waitDescriptor(), 7);
  t.raw->lost = true;
  EXPECT_TRUE(t.line->carrierLost());
}

TEST(Utf8Layer, TheCallersUtf8ArrivesAsCodePage437Keys) {
  struct Row {
    const char* what;
    LineLayers layers;
    std::vector<std::string> reads;
    std::string keys;
  };
  const Row kRows[] = {
      {"an accented letter", {.utf8 = true}, {"Caf\xc3\xa9"}, "Caf\x82"},
      {"a letter cut in two by the reads", {.utf8 = true}, {"Caf\xc3", "\xa9!"}, "Caf\x82!"},
      {"a box character in three reads", {.utf8 = true}, {"\xe2", "\x95", "\x90"}, "\xcd"},
      {"a character the PC cannot show is no key", {.utf8 = true}, {"a\xf0\x9f\x98\x80" "b"}, "ab"},
      {"a broken character holds nothing back", {.utf8 = true}, {"\xc3", "x"}, "x"},
      {"telnet below: a command inside a character is taken out first",
       {.telnet = true, .utf8 = true}, {"\xc3\xff\xf1\xa9"}, "\x82"},
      {"telnet below: IAC IAC is a 255, which is no UTF-8", {.telnet = true, .utf8 = true}, {"a\xff\xff" "b"}, "ab"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    Layered t(row.layers);
    t.line->open();
    std::string keys;
    for (const std::string& read : row.reads) {
      t.raw->chunks.push_back(read);
      keys += keysOf(*t.line);
    }
    EXPECT_EQ(keys, row.keys);
  }
}

TEST(Utf8Layer, AKeyWaitsOnlyOnceItIsWhole) {
  Layered t({.utf8 = true});
  t.raw->chunks.push_back("\xc3");
  EXPECT_FALSE(t.line->dataReady());  // the first byte of "é" is no key yet
  EXPECT_EQ(t.line->receive(), std::nullopt);
  EXPECT_EQ(t.raw->arrived, "");      // yet it was taken: poll() waits for the rest
  t.raw->chunks.push_back("\xa9");
  EXPECT_TRUE(t.line->dataReady());
  EXPECT_EQ(t.line->receive(), '\x82');
  EXPECT_FALSE(t.line->dataReady());
  // Keys taken off the line but not yet read keep the carrier, as typed
  // ahead on a pipe.
  t.raw->chunks.push_back("ok");
  EXPECT_TRUE(t.line->dataReady());
  t.raw->lost = true;
  EXPECT_FALSE(t.line->carrierLost());
  EXPECT_EQ(t.line->takeReceived(), "ok");
  EXPECT_TRUE(t.line->carrierLost());
}

TEST(CallerLine, AskingTheCharsetPassesBytesThroughUntilTheAnswer) {
  DescriptorProbe probe{[](int) { return false; }, [](int) { return false; }};
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "answered UTF-8" : "answered code page 437");
    FakeLine* raw = nullptr;
    CallerLine line(LineChoice{}, CallerCharset::kAsk, probe, [&](const LineChoice&) -> std::unique_ptr<Line> {
      auto fake = std::make_unique<FakeLine>();
      raw = fake.get();
      return fake;
    });
    line.settle(DoorCaller{}, StandardTerminal::kMaybeTheBbss);
    EXPECT_TRUE(line.charsetUnknown());
    line.send("\xc2\xa0");  // the probe's character goes out as it is
    raw->chunks.push_back("\xc3\xa9");
    EXPECT_EQ(keysOf(line), "\xc3\xa9");  // and answers come in as they are

    // Keys typed during the probe, the last one cut in two by the read.
    line.charsetAnswered(utf8, "x\xc3");
    EXPECT_FALSE(line.charsetUnknown());
    raw->chunks.push_back("\xa9y");
    line.send("\xb3");
    EXPECT_EQ(keysOf(line), utf8 ? "x\x82y" : "x\xc3\xa9y");
    EXPECT_EQ(raw->sent, utf8 ? "\xc2\xa0\u2502" : "\xc2\xa0\xb3");
  }
}

TEST(PlanCallerLine, WhichLineAndWhetherItSpeaksTelnet) {
  // Descriptors 5 and 6 are lines the door was given; 5 is a TCP socket, 6
  // a terminal or another kind of socket.
  DescriptorProbe probe{[](int fd) { return fd == 5 || fd == 6; }, [](int fd) { return fd == 5; }};
  auto door32 = [](int handle, bool telnet) {
    DoorCaller caller;
    caller.lineHandle = handle;
    caller.telnetLine = telnet;
    return caller;
  };
  const LineChoice kStdio{};
  const LineChoice kFd5{LineChoice::Kind::kDescriptor, 5, ""};
  const LineChoice kFd6{LineChoice::Kind::kDescriptor, 6, ""};
  const LineChoice kTty{LineChoice::Kind::kDevice, -1, "/dev/ttyS0"};
  struct Row {
    const char* what;
    LineChoice commandLine;
    DoorCaller caller;
    CallerLinePlan plan;
  };
  const Row kRows[] = {
      {"nothing named: standard input and output, no telnet", kStdio, DoorCaller{}, {kStdio, false, false}},
      {"DOOR32.SYS comm type 2 on a TCP socket: telnet", kStdio, door32(5, true), {kFd5, true, false}},
      {"comm type 2 on a descriptor that is no TCP socket: standard I/O, said so", kStdio, door32(6, true),
       {kStdio, false, true}},
      {"comm type 1 on a given descriptor that is no TCP socket", kStdio, door32(6, false), {kFd6, false, false}},
      {"comm type 1 (serial) never speaks telnet", kStdio, door32(5, false), {kFd5, false, false}},
      {"a handle that is no line the door was given: standard I/O, said so", kStdio, door32(9, true), {kStdio, false, true}},
      {"--line=fd:N on a TCP socket: telnet", kFd5, DoorCaller{}, {kFd5, true, false}},
      {"--line=fd:N on another descriptor: no telnet", kFd6, DoorCaller{}, {kFd6, false, false}},
      {"--line wins over the drop file", kFd6, door32(5, true), {kFd6, false, false}},
      {"a serial device: no telnet", kTty, DoorCaller{}, {kTty, false, false}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(planCallerLine(row.commandLine, row.caller, probe, StandardTerminal::kMaybeTheBbss), row.plan);
  }
}

// A line the BBS itself still reads is never the caller's. Comm type 0
// with a TCP socket on line 2 comes from two kinds of BBS: one that relays
// a terminal it gives the door as standard input and output, and reads the
// socket itself (the socket is its own); and one that hands the socket over
// with nothing on standard input and output (the socket is the caller's).
TEST(PlanCallerLine, ALineTheBbsStillReadsIsNeverTheCallers) {
  // Descriptor 5 is a TCP socket the door was given, 6 a terminal it was
  // given, 9 nothing it was given.
  const LineChoice kStdio{};
  const LineChoice kFd5{LineChoice::Kind::kDescriptor, 5, ""};
  const LineChoice kFd6{LineChoice::Kind::kDescriptor, 6, ""};
  constexpr bool kTerminal = true;
  constexpr bool kNoTerminal = false;
  constexpr StandardTerminal kBbss = StandardTerminal::kMaybeTheBbss;
  constexpr StandardTerminal kSysops = StandardTerminal::kTheSysops;
  struct Row {
    const char* what;
    const char* commType;
    const char* handle;
    bool standardInputIsTerminal;
    StandardTerminal terminal;  // --console=terminal or not
    LineChoice commandLine;
    CallerLinePlan plan;
  };
  const Row kRows[] = {
      {"comm 0, socket, beside the BBS's terminal: the terminal; the socket is the BBS's", "0", "5", kTerminal, kBbss,
       kStdio, {kStdio, false, false, 5}},
      {"comm 0, socket, no terminal (a socket handed over): the socket, in telnet", "0", "5", kNoTerminal, kBbss,
       kStdio, {kFd5, true, false, -1}},
      {"comm 0, socket, beside the sysop's own terminal: the socket", "0", "5", kTerminal, kSysops, kStdio,
       {kFd5, true, false, -1}},
      {"comm 0, --line=fd:5 beside the BBS's terminal: the sysop's word wins", "0", "5", kTerminal, kBbss, kFd5,
       {kFd5, true, false, -1}},
      {"comm 0, a terminal on line 2, beside a terminal: standard I/O", "0", "6", kTerminal, kBbss, kStdio,
       {kStdio, false, false, -1}},
      {"comm 0, a handle not given, beside a terminal: standard I/O", "0", "9", kTerminal, kBbss, kStdio,
       {kStdio, false, false, -1}},
      {"comm 0, no handle, beside a terminal: standard I/O", "0", "", kTerminal, kBbss, kStdio,
       {kStdio, false, false, -1}},
      {"comm 0 handle 0 (the terminal itself): standard I/O", "0", "0", kTerminal, kBbss, kStdio,
       {kStdio, false, false, -1}},
      {"comm 2, socket, beside a terminal: the socket (the BBS handed it over)", "2", "5", kTerminal, kBbss, kStdio,
       {kFd5, true, false, -1}},
      {"comm 2, socket, no terminal: the socket", "2", "5", kNoTerminal, kBbss, kStdio, {kFd5, true, false, -1}},
      {"comm 1, a terminal on line 2, beside a terminal: the serial line", "1", "6", kTerminal, kBbss, kStdio,
       {kFd6, false, false, -1}},
      {"comm 1, --line=fd:6 beside the BBS's terminal", "1", "5", kTerminal, kBbss, kFd6, {kFd6, false, false, -1}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const bool terminal = row.standardInputIsTerminal;
    DescriptorProbe probe{[](int fd) { return fd == 5 || fd == 6; }, [](int fd) { return fd == 5; },
                          [terminal] { return terminal; }};
    DoorCaller caller;
    readDoor32Lines({row.commType, row.handle, "38400", "BBS", "1", "Ann Lee", "annie", "50", "60", "1", "1"}, caller);
    EXPECT_EQ(planCallerLine(row.commandLine, caller, probe, row.terminal), row.plan);
  }
}

// The BBS's socket is left to the caller of settle() to close: the line is
// standard input and output, and the socket is never made a line.
TEST(CallerLine, TheBbssOwnSocketIsNeverMadeALine) {
  DescriptorProbe probe{[](int fd) { return fd == 5; }, [](int fd) { return fd == 5; }, [] { return true; }};
  std::vector<LineChoice> made;
  auto maker = [&](const LineChoice& choice) -> std::unique_ptr<Line> {
    made.push_back(choice);
    return std::make_unique<FakeLine>();
  };
  DoorCaller caller;
  readDoor32Lines({"0", "5", "38400", "BBS", "1", "Ann Lee", "annie", "50", "60", "1", "1"}, caller);
  CallerLine line(LineChoice{}, CallerCharset::kCp437, probe, maker);
  const CallerLinePlan& plan = line.settle(caller, StandardTerminal::kMaybeTheBbss);
  EXPECT_EQ(plan, (CallerLinePlan{LineChoice{}, false, false, 5}));
  EXPECT_EQ(made, std::vector<LineChoice>{LineChoice{}});  // standard I/O, made once, and nothing else
}

TEST(PlanCallerLine, AHandleNamingTheDoorsOwnFileIsNeverTheLine) {
  // The lock file the door opened at descriptor N, and a DOOR32.SYS of comm
  // type 1 whose handle happens to be N: once the screens were written
  // into the lock file.
  testing::TempDir dir;
  const int lockFile = open((dir.path() / "REALMHLD.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lockFile, 0);
  noteInheritedDescriptors();  // even one given at the start is no line: it is a plain file
  for (bool telnet : {false, true}) {
    DoorCaller caller;
    caller.lineHandle = lockFile;
    caller.telnetLine = telnet;
    const CallerLinePlan plan = planCallerLine(LineChoice{}, caller, systemDescriptorProbe(), StandardTerminal::kMaybeTheBbss);
    EXPECT_EQ(plan, (CallerLinePlan{LineChoice{}, false, true}));
  }
  close(lockFile);
}

TEST(CallerLine, TheDropFilesSocketReplacesTheCommandLinesLineBeforeItOpens) {
  DescriptorProbe probe{[](int fd) { return fd == 5; }, [](int fd) { return fd == 5; }};
  std::vector<LineChoice> made;
  std::vector<FakeLine*> lines;
  auto maker = [&](const LineChoice& choice) -> std::unique_ptr<Line> {
    made.push_back(choice);
    auto line = std::make_unique<FakeLine>();
    lines.push_back(line.get());
    return line;
  };
  DoorCaller door32;
  door32.lineHandle = 5;
  door32.telnetLine = true;

  CallerLine line(LineChoice{}, CallerCharset::kCp437, probe, maker);
  const CallerLinePlan& plan = line.settle(door32, StandardTerminal::kMaybeTheBbss);
  EXPECT_EQ(plan, (CallerLinePlan{{LineChoice::Kind::kDescriptor, 5, ""}, true, false}));
  ASSERT_EQ(made.size(), 2u);  // standard I/O first, then the socket
  EXPECT_EQ(made[1], (LineChoice{LineChoice::Kind::kDescriptor, 5, ""}));
  ASSERT_TRUE(line.open());  // (the first line, never opened, is gone)
  EXPECT_EQ(lines[1]->opens, 1);
  EXPECT_EQ(lines[1]->sent, kOpening);  // the socket speaks telnet
  line.send("\xff");
  EXPECT_EQ(lines[1]->sent, kOpening + "\xff\xff");
  EXPECT_EQ(line.waitDescriptor(), 7);
  // Settled once: a second call changes nothing.
  EXPECT_EQ(line.settle(DoorCaller{}, StandardTerminal::kMaybeTheBbss).line.descriptor, 5);
  EXPECT_EQ(made.size(), 2u);

  made.clear();
  lines.clear();
  CallerLine standard(LineChoice{}, CallerCharset::kUtf8, probe, maker);
  EXPECT_FALSE(standard.settle(DoorCaller{}, StandardTerminal::kMaybeTheBbss).telnet);
  EXPECT_EQ(made.size(), 1u);  // nothing named: the first line stays
  standard.send("\xb3");
  EXPECT_EQ(lines[0]->sent, "\u2502");  // with --utf8
}

}  // namespace
}  // namespace realm
