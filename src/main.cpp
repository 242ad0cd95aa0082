#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/game.hpp"
#include "console/sysop_word.hpp"
#include "door/common/local_teletype.hpp"
#include "door/config/door_config_io.hpp"
#include "door/spy/spy_client.hpp"
#include "door/start/busy_caller.hpp"
#include "door/start/command_line.hpp"
#include "door/start/door_check.hpp"
#include "door/start/door_options.hpp"
#include "door/start/door_session.hpp"
#include "door/start/door_start.hpp"
#include "door/start/door_usage.hpp"
#include "door/start/visit_log.hpp"
#include "league/json_document.hpp"
#include "league/league_board.hpp"
#include "platform/time/clock.hpp"
#include "platform/signals/hangup_signal.hpp"
#include "platform/line/inherited_descriptors.hpp"
#include "platform/pc/process_memory.hpp"
#include "platform/time/random.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/visit_lock.hpp"
#include "play/bulletins.hpp"
#include "play/shared_play.hpp"
#include "play/visit.hpp"
#include "play/visit_end.hpp"
#include "world/commit_generation.hpp"

namespace {

// The lock of the visit; none when another visit holds it, or when the lock
// file cannot be made (then `error` says why).
// A lock file that cannot be made (a read-only game directory, a directory in
// its place) is reported as any other game file.
std::optional<realm::VisitLock> takeVisitLock(std::optional<realm::RuntimeError>& error) {
  try {
    return realm::VisitLock::tryAcquire(".");
  } catch (const realm::RuntimeError& failure) {
    error = failure;
    return std::nullopt;
  }
}

// The league of the game directory: none without LEAGUE.CFG. Settings or a
// roster that cannot be used leave the league out of this run, and the
// sysop is told why.
std::optional<realm::league::LeagueBoard> loadLeague(std::string& problem) {
  try {
    return realm::league::loadLeagueBoard(".");
  } catch (const realm::league::LeagueFileError& error) {
    problem = std::string("league off: ") + error.what();
    std::cerr << "realmholds: " << problem << "\n";
    return std::nullopt;
  }
}

// The command line's own mistakes, each on a line of standard error: true
// when there were any and the door must end with exit code 1.
bool refuseCommandLine(realm::CommandLine& commandLine) {
  using namespace realm;
  if (commandLine.line.kind == LineChoice::Kind::kDescriptor && !isInheritedDescriptor(commandLine.line.descriptor))
    commandLine.errors.push_back("--line=fd:" + std::to_string(commandLine.line.descriptor) +
                                 " names no descriptor the door was given");
  if (commandLine.options.check && (commandLine.options.spy || commandLine.options.bulletinsDirectory))
    commandLine.errors.push_back("--check checks a caller's visit; it does not go with --spy or --bulletins");
  for (const std::string& error : commandLine.errors) std::cerr << "realmholds: " << error << "\n";
  return !commandLine.errors.empty();
}

// Every run that touches the game leaves a line in its visit log: when it
// began, how long it took, how it ended.
class RunLog {
 public:
  explicit RunLog(realm::Clock& clock) : clock_(clock), startedMs_(clock.monotonicMs()) {
    entry_.date = clock.today();
    entry_.time = clock.now();
  }
  realm::VisitLogEntry& entry() { return entry_; }
  void write(const std::string& ending) {
    entry_.ending = ending;
    entry_.minutes = (clock_.monotonicMs() - startedMs_) / 60000;
    realm::appendVisitLog(".", entry_);
  }

 private:
  realm::Clock& clock_;
  long long startedMs_;
  realm::VisitLogEntry entry_;
};

int writeBulletins(const realm::CommandLine& commandLine, realm::Clock& clock,
                   const realm::league::LeagueBoard* leagueBoard, RunLog& log) {
  using namespace realm;
  try {
    std::string busy;
    const BbsSite site{readBbsName(), commandLine.options.connect};
    const bool written = runBulletins(*commandLine.options.bulletinsDirectory, site, clock, busy, leagueBoard);
    if (!written) std::cerr << "realmholds: " << busy << "\n";
    log.write(written ? "bulletins written" : "bulletins: busy");
    return 0;
  } catch (const RuntimeError& error) {
    std::cerr << error.report() << "\n";
    log.write("bulletins: " + error.report());
    return error.code();
  }
}

// Without the visit's lock the door ends: when another visit holds it, the
// busy caller is told; when the lock cannot be made, the error is reported.
// The exit code the door ends with.
int endWithoutLock(const realm::CommandLine& commandLine, realm::StartMode mode,
                   const std::optional<realm::RuntimeError>& lockError, RunLog& log) {
  using namespace realm;
  if (lockError) {
    std::error_code noDirectory;
    const RuntimeError error = withOwnerAdvice(*lockError, std::filesystem::current_path(noDirectory));
    if (!error.advice().empty()) std::cerr << error.advice() << "\n";
    std::cerr << error.report() << "\n";
    log.write(error.advice().empty() ? error.report() : error.report() + " " + error.advice());
    return error.code();
  }
  // The lock comes before the drop file, so the drop file is read here,
  // touching nothing, for the busy line's log entry to name the node and
  // the caller.
  if (mode == StartMode::kDropFile)
    if (std::optional<DoorCaller> busy = busyCaller(commandLine, ".")) nameCaller(log.entry(), *busy);
  tellBusyCaller(busyCallerDescriptor(commandLine, "."));
  log.write("busy");
  return 0;
}

// Under shared play a caller idle inside a command holds every other
// caller: the inactivity limit is never off there.
int visitIdleSeconds(const realm::DoorOptions& options, bool sharedPlay) {
  if (sharedPlay && options.idleSeconds <= 0) {
    std::cerr << "realmholds: shared play keeps an inactivity limit: " << realm::kSharedPlayIdleSeconds
              << " s instead of none\n";
    return realm::kSharedPlayIdleSeconds;
  }
  return options.idleSeconds;
}

realm::CallerCharset callerCharset(const realm::DoorOptions& options) {
  using realm::CallerCharset;
  return options.probeUtf8   ? CallerCharset::kAsk
         : options.utf8      ? CallerCharset::kUtf8
         : options.utf8Input ? CallerCharset::kUtf8Input
                             : CallerCharset::kCp437;
}

// The end of a visit: its log line, with what the sysop was told, and on a
// run-time error the report on the caller's screen and standard error.
class VisitEnd {
 public:
  VisitEnd(realm::DoorSession& session, const realm::GameState& state, std::string sysopNote, RunLog& log)
      : session_(session), state_(state), sysopNote_(std::move(sysopNote)), log_(log) {}

  // What the sysop is told about the visit, on the local screen and in the log.
  void tellSysop(const std::string& note) {
    session_.screen().writeText(note + "\r\n");
    sysopNote_ = note;
  }

  void log(const std::string& ending) {
    realm::nameCaller(log_.entry(), session_.caller());
    log_.entry().nation = state_.playerNation;
    if (state_.playerNation >= 1 && state_.playerNation <= realm::kNations)
      log_.entry().nationName = state_.nation(state_.playerNation).nationName();
    log_.write(sysopNote_.empty() ? ending : ending + "; " + sysopNote_);
  }

  // The visit stops on `error`: the exit code.
  int stop(const realm::RuntimeError& stopped) {
    std::error_code noDirectory;
    const realm::RuntimeError error = realm::withOwnerAdvice(stopped, std::filesystem::current_path(noDirectory));
    // What to change comes first, then the report the log keeps as ever.
    for (const std::string& line : {error.advice(), error.report()}) {
      if (line.empty()) continue;
      session_.screen().writeText(line);
      session_.screen().writeText("\r\n");
      std::cerr << line << "\n";
    }
    log(error.advice().empty() ? error.report() : error.report() + " " + error.advice());
    return error.code();
  }

 private:
  realm::DoorSession& session_;
  const realm::GameState& state_;
  std::string sysopNote_;
  RunLog& log_;
};

// The door kit's start-up on the caller's line, then the game until it ends.
// Under shared play the visit's place among the others is made once the
// drop file has named the node.
void startAndPlay(const realm::CommandLine& commandLine, realm::DoorSession& session, realm::SystemClock& clock,
                  realm::Game& game, std::optional<realm::SharedPlay>* shared) {
  using namespace realm;
  session.ansi().ansiInit();
  LocalTeletype local(session.screen(), session.localLineReader(), session.localMirror());
  DoorStart start{session.config(), session.caller(), local, clock, session.lineControl(),
                  commandLine.parameters, ".", commandLine.options.dropFile,
                  commandLine.options.identityReal, commandLine.options.ansi};
  doorStart(start);
  game.realNameIdentity = realNameIdentity(session.caller(), commandLine.options.identityReal);
  if (session.callerLineClosed())
    std::cerr << "realmholds: the caller's line was already closed when the door started\n";

  game.sysopWord = sysopWordFrom(std::getenv("REALMHOLDS_SYSOP_WORD"));
  if (shared != nullptr) {
    shared->emplace(".", session.caller().nodeNumber);
    game.shared = &**shared;
  }
  runVisit(game);
}

// The door kit ended the visit at a menu: the caller's work is saved. True
// when it was.
bool saveAtMenu(realm::DoorSession& session, realm::Game& game) {
  session.terminal().setPagingOn(false);  // no "<More>" wait after the end
  return realm::saveVisitEndedBetweenCommands(game, !session.callerLineClosed() && !realm::hangupSignalled());
}

// The caller's visit, from the door's start-up to its end: its log line and
// its exit code. `leagueProblem` says why a league was left out, if it was.
// Under shared play (`sharedPlay`) the visit takes the game's lock a
// command at a time.
int playVisit(const realm::CommandLine& commandLine, realm::StartMode mode, realm::SystemClock& clock,
              const realm::league::LeagueBoard* leagueBoard, const std::string& leagueProblem, RunLog& log,
              bool sharedPlay) {
  using namespace realm;
  DoorSession session(commandLine.line, mode, clock, callerCharset(commandLine.options),
                      visitIdleSeconds(commandLine.options, sharedPlay), commandLine.options.sysopWatch);
  // A hang-up ends the door within a second even while it computes.
  armHangupDeadline();
  SeededRandom random(static_cast<std::uint64_t>(clock.monotonicMs()) ^ static_cast<std::uint64_t>(getpid()));
  Console console(session.terminal());
  GameState state;
  Game game{state, console, random, clock};
  game.league = leagueBoard;
  std::optional<SharedPlay> shared;
  VisitEnd visitEnd(session, state, leagueProblem, log);
  game.tellSysop = [&](const std::string& note) { visitEnd.tellSysop(note); };
  int exitCode = 0;
  std::string ending;
  try {
    startAndPlay(commandLine, session, clock, game, sharedPlay ? &shared : nullptr);
  } catch (const ProgramExit& end) {
    exitCode = end.code();
    ending = end.how();
  } catch (const RuntimeError& error) {
    return visitEnd.stop(error);
  }
  if (game.betweenCommands) {
    try {
      if (saveAtMenu(session, game)) ending += ", saved at the menu";
    } catch (const RuntimeError& error) {
      return visitEnd.stop(error);
    }
  }
  visitEnd.log(ending);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace realm;
  keepFreedMemory();
  // Before anything of the door's own is opened: only what the BBS handed
  // over may become the caller's line.
  noteInheritedDescriptors();
  // A caller who has gone is carrier loss, never a death by SIGPIPE (also
  // for the busy line, written before the line is set up).
  std::signal(SIGPIPE, SIG_IGN);
  CommandLine commandLine = parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  // Asked for by the sysop at a shell: nothing is read, nothing is opened.
  if (commandLine.options.help || commandLine.options.version) {
    std::cout << (commandLine.options.help ? doorUsage() : doorVersion());
    return 0;
  }
  if (refuseCommandLine(commandLine)) return 1;
  // The game directory first: every file after this is read there.
  std::error_code noDirectory;
  anchorDoorPaths(commandLine.options, std::filesystem::current_path(noDirectory));
  if (std::optional<std::string> error = enterGameDirectory(commandLine.options)) {
    std::cerr << "realmholds: " << *error << "\n";
    return 1;
  }

  // The check only reads: no lock, nothing on the line, no file changed.
  if (commandLine.options.check) {
    SystemClock clock;
    const int status = runDoorCheck({commandLine, clock, std::filesystem::current_path(noDirectory)}, std::cout);
    // A report lost to a full disk or a closed pipe is no success.
    if (!std::cout.flush()) {
      std::cerr << "realmholds: the check's report could not be written to standard output\n";
      return 1;
    }
    return status;
  }

  // The spy only watches: it reads no file and takes no lock.
  if (commandLine.options.spy) {
    installHangupSignals();
    return runSpy(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
  }

  SystemClock clock;
  RunLog log(clock);
  std::string leagueProblem;
  const std::optional<league::LeagueBoard> leagueBoard = loadLeague(leagueProblem);
  const league::LeagueBoard* playedLeague = leagueBoard ? &*leagueBoard : nullptr;
  if (commandLine.options.bulletinsDirectory) return writeBulletins(commandLine, clock, playedLeague, log);

  const StartMode mode = startMode(commandLine.parameters);
  // The setup editor touches no game file and needs no lock.
  std::optional<RuntimeError> lockError;
  std::optional<VisitLock> lock = mode == StartMode::kSetup ? std::nullopt : takeVisitLock(lockError);
  // Shared play, the game directory's setting, is read once the lock is
  // held (or another run holds it): it changes only under the lock.
  const bool sharedPlay = mode != StartMode::kSetup && !lockError && sharedPlaySet(".");
  if (sharedPlay) lock.reset();
  if (mode != StartMode::kSetup && !lock && !sharedPlay) return endWithoutLock(commandLine, mode, lockError, log);
  return playVisit(commandLine, mode, clock, playedLeague, leagueProblem, log, sharedPlay);
}
