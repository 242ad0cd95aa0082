#include "platform/files/runtime_error.hpp"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>

namespace realm {

namespace {

std::optional<std::string> accountNameIfKnown(uid_t uid) {
  std::array<char, 4096> buffer{};
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
  return std::nullopt;
}

// The name of an account or a group, else its number: a uid with no
// entry in /etc/passwd is still told.
std::string accountName(uid_t uid) { return accountNameIfKnown(uid).value_or(std::to_string(uid)); }

std::string groupName(gid_t gid) {
  std::array<char, 4096> buffer{};
  struct group entry {};
  struct group* found = nullptr;
  if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->gr_name;
  return std::to_string(gid);
}

// Whose a file or directory is, when it is another account's than `account`.
std::optional<struct stat> ownedByAnother(const std::filesystem::path& path, unsigned account) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || info.st_uid == account) return std::nullopt;
  return info;
}

// "chown -R bbs:" gives the files the account's login group; an account
// with no name has none, so its group is named.
std::string chownTarget(unsigned account) {
  if (std::optional<std::string> name = accountNameIfKnown(account)) return *name + ":";
  return std::to_string(account) + ":" + std::to_string(::getegid());
}

}  // namespace

unsigned runningAccount() { return ::geteuid(); }

RuntimeError withOwnerAdvice(const RuntimeError& error, const std::filesystem::path& gameDirectory, unsigned account) {
  if ((error.code() != EACCES && error.code() != EPERM) || !error.advice().empty()) return error;
  const std::string name = error.where().substr(0, error.where().find(' '));
  if (name.empty()) return error;
  // A name of the game directory is mended with the whole directory (its
  // other files are most often the same account's); a path of its own, as
  // the bulletins directory, on its own.
  const bool inGame = name.find('/') == std::string::npos;
  const std::filesystem::path file = inGame ? gameDirectory / name : std::filesystem::path(name);
  const std::filesystem::path directory = inGame ? gameDirectory : file.parent_path();
  const std::filesystem::path mended = inGame ? gameDirectory : file;
  std::string shown;
  std::optional<struct stat> owner = ownedByAnother(file, account);
  if (owner) {
    shown = name;
  } else if ((owner = ownedByAnother(directory, account))) {
    shown = inGame ? "The game directory " + gameDirectory.string() : directory.string();
  } else {
    return error;
  }
  return error.withAdvice(shown + " belongs to " + accountName(owner->st_uid) + ":" + groupName(owner->st_gid) +
                          " and the door runs as " + accountName(account) + "; run: sudo chown -R " +
                          chownTarget(account) + " " + mended.string());
}

}  // namespace realm
