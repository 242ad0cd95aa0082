/*
 * Carries out a parsed command and turns its outcome into an exit status. Commands on the game
 * files go through onTheGame, which checks that there is a game, takes its lock, completes a
 * cut-off commit and then runs the command's GameWork: the read part decides, and the change part
 * follows only when that gave kDone. Both parts are lambdas that share the local variables of the
 * function that made them, which is how a name found while reading reaches the change. The visits
 * summary stays outside this path and reads the log without the lock.
 */
#include "admin/run_admin.hpp"

#include <functional>
#include <optional>

#include "admin/admin_usage.hpp"
#include "admin/barred_callers.hpp"
#include "admin/free_nation.hpp"
#include "admin/reset_game.hpp"
#include "admin/rulers.hpp"
#include "admin/shared_setting.hpp"
#include "admin/terminal_text.hpp"
#include "admin/visit_summary.hpp"
#include "platform/files/file_writes.hpp"
#include "platform/files/runtime_error.hpp"
#include "platform/files/visit_lock.hpp"
#include "world/game_lock.hpp"
#include "world/world_files.hpp"

namespace realm::admin {

namespace {

constexpr const char* kProgram = "realmholds-admin: ";

// A game directory holds its nations; anything else is left untouched
// (not even the lock file is made there), and said so.
bool holdsAGame(const AdminCommand& command, std::ostream& errors) {
  bool holds = false;
  try {
    // Only a regular file counts: a directory that happens to bear the name is no game.
    holds = entryStatus(std::filesystem::path(command.directory) / kNationsFile, kNationsFile).regular;
  } catch (const RuntimeError&) {
    // A directory that cannot be searched holds no game we can keep.
  }
  if (!holds) errors << kProgram << command.directory << " holds no game (no " << kNationsFile << ")\n";
  return holds;
}

// A command on the game files: its reading part, and the change it then
// makes (none for `rulers`). Each reports as it goes and gives the status.
struct GameWork {
  // Any status but kDone ends the command with that status. A RuntimeError thrown here is reported
  // as a game that cannot be read.
  std::function<AdminStatus(GameState&)> read;
  // A RuntimeError thrown here is reported as "nothing was changed", so a change must throw only
  // while the old files still stand.
  std::function<AdminStatus(GameState&)> change = {};
  // What the sysop is told while the lock is held elsewhere; empty for the
  // words of the commands a visit alone keeps waiting.
  std::string busy = {};
};

AdminStatus cannotRead(const AdminCommand& command, const RuntimeError& error, std::ostream& errors) {
  errors << error.report() << "\n" << kProgram << "the game in " << command.directory << " cannot be read\n";
  return kNoGame;
}

// The work, with the lock held.
AdminStatus underTheLock(const AdminCommand& command, const GameWork& work, std::ostream& errors) {
  // Only the directory is filled in. A read part that needs the world loads it itself; the barred
  // list and reset do without, so a damaged world file does not stop them.
  GameState state;
  state.directory = command.directory;
  AdminStatus status = kDone;
  // Completing the cut-off commit belongs to this try as well, so its failure also ends as kNoGame
  // and no read part runs on half-replaced files.
  try {
    // A commit a run cut off is completed before any game file is read.
    completeInterruptedGameCommit(state.directory);
    status = work.read(state);
  } catch (const RuntimeError& error) {
    return cannotRead(command, error, errors);
  }
  // A command without a change part ends here even on kDone.
  if (status != kDone || !work.change) return status;
  try {
    return work.change(state);
  } catch (const RuntimeError& error) {
    errors << error.report() << "\n" << kProgram << "nothing was changed\n";
    return kNotWritten;
  }
}

AdminStatus onTheGame(const AdminCommand& command, const GameWork& work, std::ostream& errors) {
  if (!holdsAGame(command, errors)) return kNoGame;
  try {
    // Taking the lock uses a clock of its own; the one handed to runAdminCommand serves only
    // visits and reset.
    SystemClock clock;
    // This local holds the lock until underTheLock has returned, so the change is made to the same
    // game the read part judged. An empty result means the lock was still held elsewhere.
    const std::optional<VisitLock> lock = takeGameLockBesideVisits(command.directory, clock, kBesideVisitsWaitMs);
    if (!lock) {
      // The command's own words go first, then those for shared play, then those for a single
      // visit.
      if (!work.busy.empty())
        errors << kProgram << work.busy << "\n";
      else if (sharedPlaySet(command.directory))
        errors << kProgram << "a caller's command has held the game in " << command.directory
               << " for " << kBesideVisitsWaitMs / 1000
               << " seconds; nothing was read or changed: try again in a moment\n";
      else
        errors << kProgram << "a visit is being played in " << command.directory
               << "; nothing was read or changed: try again when the caller has gone\n";
      return kBusy;
    }
    return underTheLock(command, work, errors);
  } catch (const RuntimeError& error) {
    return cannotRead(command, error, errors);  // the lock file itself
  }
}

std::string nationText(const GameState& state, int n) {
  // The trailing comma lets the callers run on with "is leaderless", as in "Nation 3, NAME, is
  // leaderless".
  return "Nation " + std::to_string(n) + ", " + shown(state.nation(n).nationName()) + ",";
}

AdminStatus listRulers(const AdminCommand& command, std::ostream& out, std::ostream& errors) {
  // The braces make a GameWork with a read part alone. Capturing by reference works because
  // onTheGame runs the lambda before it returns.
  return onTheGame(command,
                   {[&](GameState& state) {
                     loadWorld(state);
                     refreshGameDate(state);
                     out << rulersTable(state);
                     return kDone;
                   }},
                   errors);
}

AdminStatus listBarred(const AdminCommand& command, std::ostream& out, std::ostream& errors) {
  return onTheGame(command,
                   {[&](GameState& state) {
                     // Each identity is printed while the file is being scanned, so a read error
                     // part way leaves the earlier ones already on the output. The count only
                     // decides between the list and the message that nobody is barred.
                     const long count = forEachBarred(state, [&](const std::string& identity) {
                       out << shown(identity) << "\n";
                     });
                     if (count > 0) return kDone;
                     out << "No caller is barred.\n";
                     return kNotFound;
                   }},
                   errors);
}

AdminStatus freeRuler(const AdminCommand& command, std::ostream& out, std::ostream& errors) {
  std::string ruler;
  const int n = command.nation;
  return onTheGame(command,
                   {[&](GameState& state) {
                      loadWorld(state);
                      // Asked before anything is altered, so a nation in play is left alone even
                      // in memory.
                      if (nationInPlay(state, n, out)) return kBusy;
                      // Kept for the report after the save, because freeNation overwrites
                      // leaderName.
                      ruler = state.nation(n).leaderName();
                      // This alters only the loaded state; the files change when the second part
                      // saves it. False means there is nothing to save, so the change part is not
                      // run.
                      if (freeNation(state, n)) return kDone;
                      out << nationText(state, n) << " is leaderless already; nothing was changed.\n";
                      return kNotFound;
                    },
                    [&](GameState& state) {
                      // The save comes before the messages, so one that throws is never preceded
                      // by a report of success.
                      saveWorld(state);
                      out << nationText(state, n) << " is leaderless: the next new caller is offered it.\n";
                      if (ruler != kAbdicated) out << shown(ruler) << " ruled it and is not barred.\n";
                      return kDone;
                    }},
                   errors);
}

AdminStatus unbarCaller(const AdminCommand& command, std::ostream& out, std::ostream& errors) {
  const std::string typed = typedName(command.name);
  // The first entry is the identity a drop file's name would give; the name as typed follows only
  // when it differs.
  std::vector<std::string> identities = barredIdentities(typed);
  const std::string asLogin = identities.front();
  return onTheGame(command,
                   {[&](GameState& state) {
                      if (countBarred(state, identities) > 0) return kDone;
                      // Not a login the door knows: the name may be the one
                      // the sysop knows the caller by, if it is one caller's.
                      const std::vector<std::string> byRealName = barredByRealName(state, typed);
                      // barredByRealName stops at two, so the size says all that is needed: 0 is
                      // nobody, 1 is one caller, 2 is several.
                      if (byRealName.size() == 1) {
                        // The change part removes whatever this vector holds, so replacing it here
                        // makes it take out the records found by real name.
                        identities = byRealName;
                        return kDone;
                      }
                      if (byRealName.empty())
                        out << "No barred caller is named " << shown(asLogin) << "; nothing was changed.\n";
                      else
                        out << "More than one barred caller is named " << shown(typed)
                            << "; nothing was changed: give the identity as `barred` lists it.\n";
                      return kNotFound;
                    },
                    [&](GameState& state) {
                      const long removed = removeBarred(state, identities);
                      out << shown(identities.front()) << " may play again (" << removed << " record"
                          << (removed == 1 ? "" : "s") << " taken out of " << kTrashcanFile << ").\n";
                      return kDone;
                    }},
                   errors);
}

AdminStatus setSharedPlay(const AdminCommand& command, std::ostream& out, std::ostream& errors) {
  return onTheGame(command,
                   {[&](GameState& state) {
                     // The parser lets through only "on", "off" and "status", so what passes both
                     // tests is "status".
                     if (command.setting == "on") return turnSharedPlayOn(state, out);
                     if (command.setting == "off") return turnSharedPlayOff(state, out);
                     return showSharedPlay(state, out);
                   }},
                   errors);
}

AdminStatus summarizeVisits(const AdminCommand& command, Clock& clock, std::ostream& out, std::ostream& errors) {
  if (!holdsAGame(command, errors)) return kNoGame;
  std::optional<long long> since;
  // The span runs back from this moment, not from midnight: 7 days are 604800 seconds. The LL
  // matters for long spans, since 36500 days are 3153600000 seconds, more than a 32-bit int holds.
  // Without --days, since stays empty and the whole log counts.
  if (command.days > 0) since = secondsOf(clock.today(), clock.now()) - command.days * 86400LL;
  VisitSummary summary;
  try {
    // The summary is printed only after the log has been read through, so a read error leaves no
    // partial table.
    addVisitLog(std::filesystem::path(command.directory) / kVisitLogFileName, since, summary);
  } catch (const RuntimeError& error) {
    errors << error.report() << "\n";
    return kNoGame;
  }
  out << (command.days > 0 ? "Visits of the last " + std::to_string(command.days) + " day" +
                                 (command.days == 1 ? "" : "s") + ":\n"
                           : std::string("Visits in ") + kVisitLogFileName + ":\n")
      << visitSummaryText(summary);
  return kDone;
}

// Without --yes, the sysop at a terminal says y; no terminal is no answer.
AdminStatus confirmReset(const AdminCommand& command, SysopQuestion& question, std::ostream& out,
                         std::ostream& errors) {
  // This comes before the terminal test, so --yes also works from a script with no terminal.
  if (command.yes) return kDone;
  if (!question.answerable()) {
    errors << kProgram << "reset asks before it replaces the game, and standard input is no terminal; "
           << "nothing was changed: give --yes to reset without the question\n";
    return kUsage;
  }
  const std::optional<std::string> answer = question.ask(resetQuestion(command.directory));
  // No answer at all and an answer that is not a yes end the same way, as kDeclined.
  if (answer && saysYes(*answer)) return kDone;
  out << "Nothing was changed.\n";
  return kDeclined;
}

AdminStatus resetTheGame(const AdminCommand& command, Clock& clock, SysopQuestion& question, std::ostream& out,
                         std::ostream& errors) {
  // A directory that holds no game is no game to reset: newgame makes one.
  if (!holdsAGame(command, errors)) return kNoGame;
  // The question is asked before the lock is taken, so a sysop who is slow to answer keeps no
  // caller waiting.
  if (const AdminStatus confirmed = confirmReset(command, question, out, errors); confirmed != kDone)
    return confirmed;
  // No world is read: a damaged one is reset all the same.
  return onTheGame(command,
                   {[&](GameState& state) { return callersPlaying(state, out) ? kBusy : kDone; },
                    [&](GameState& state) {
                      // value() throws when there is no seed, and that is no RuntimeError, so
                      // nothing here catches it. Whoever calls runAdminCommand for a reset must
                      // fill the seed in first, as main does.
                      resetGame(state.directory, command.seed.value(), clock);
                      out << "The game in " << command.directory
                          << " is a new game: twenty leaderless nations in January 2000.\n";
                      return kDone;
                    },
                    "a visit or a league run holds the game's lock (" +
                        (std::filesystem::path(command.directory) / kLockFileName).string() +
                        "); nothing was changed: try again when it has ended"},
                   errors);
}

}  // namespace

AdminStatus runAdminCommand(const AdminCommand& command, Clock& clock, SysopQuestion& question, std::ostream& out,
                            std::ostream& errors) {
  // Help and version are answered without a directory, which the parser leaves empty for them.
  switch (command.kind) {
    case CommandKind::help: out << adminHelp(); return kDone;
    case CommandKind::version: out << adminVersion(); return kDone;
    case CommandKind::rulers: return listRulers(command, out, errors);
    case CommandKind::barred: return listBarred(command, out, errors);
    case CommandKind::freeNation: return freeRuler(command, out, errors);
    case CommandKind::unbar: return unbarCaller(command, out, errors);
    case CommandKind::visits: return summarizeVisits(command, clock, out, errors);
    case CommandKind::shared: return setSharedPlay(command, out, errors);
    case CommandKind::reset: return resetTheGame(command, clock, question, out, errors);
  }
  // Every CommandKind returns from the switch above, so only a value outside the enumeration gets
  // here.
  return kUsage;
}

}  // namespace realm::admin
