/*
 * Makes, loads and uses the Ed25519 keys that sign packets, through libsodium. On disk a secret
 * key is its 64 bytes as 128 hex digits and a newline: makeKeyPair builds that text,
 * generateKeyPair writes it to a new file, and loadSecretKey reads it back after checking the
 * file's type, owner and mode. The functions that need libsodium's signing calls start the library
 * first.
 */
#include "league/signing.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace realm::league {

namespace {

std::string hexOf(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

void ensureSodium() {
  // sodium_init gives 1 when the library is already started, so only a negative result is a
  // failure and repeated calls do no harm.
  if (sodium_init() < 0) throw KeyError("libsodium cannot be started");
}

}  // namespace

// A plain overwrite just before the string goes could be optimised away; sodium_memzero is not.
NewKeyPair::~NewKeyPair() { sodium_memzero(secretKeyText.data(), secretKeyText.size()); }

void makeKeyPair(NewKeyPair& pair) {
  ensureSodium();
  SecretKey secret{};
  crypto_sign_keypair(pair.publicKey.data(), secret.data());
  // Room made first, so that no copy of the secret is left in freed memory.
  static constexpr char kDigits[] = "0123456789abcdef";
  pair.secretKeyText.clear();
  // 64 * 2 + 1 = 129 characters, so the appends below never have to move the string.
  pair.secretKeyText.reserve(secret.size() * 2 + 1);
  for (const std::uint8_t byte : secret) {
    pair.secretKeyText += kDigits[byte >> 4];
    pair.secretKeyText += kDigits[byte & 15];
  }
  pair.secretKeyText += '\n';
  sodium_memzero(secret.data(), secret.size());
}

PublicKey generateKeyPair(const std::filesystem::path& path) {
  ensureSodium();
  PublicKey publicKey{};
  SecretKey secret{};
  crypto_sign_keypair(publicKey.data(), secret.data());
  // The mode is given at creation, so there is no moment when others could open the file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    throw KeyError(path.string() + ": cannot be made (" + std::strerror(errno) +
                   (errno == EEXIST ? "; an existing key is never replaced" : "") + ")");
  const std::string text = hexOf(secret.data(), secret.size()) + "\n";
  sodium_memzero(secret.data(), secret.size());
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ::close(fd);
  // A short write or a failed fsync counts too. The partial file is removed, since O_EXCL would
  // otherwise make the next attempt fail on it.
  if (!written) {
    ::unlink(path.c_str());
    throw KeyError(path.string() + ": cannot be written");
  }
  return publicKey;
}

SecretKey loadSecretKey(const std::filesystem::path& path) {
  // O_NONBLOCK keeps the open from hanging on a FIFO. The checks below use the descriptor, so they
  // concern the very file that is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw KeyError(path.string() + ": the secret key cannot be opened (" + std::strerror(errno) + ")");
  struct stat status {};
  // One byte more than the longest valid file, 129, so that a longer one shows itself by filling
  // the buffer.
  std::string text(130, '\0');
  ssize_t got = -1;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
      (status.st_mode & 077) == 0)
    got = ::read(fd, text.data(), text.size());
  ::close(fd);
  // The status starts zeroed, so a failed fstat ends here as well.
  if (!S_ISREG(status.st_mode)) throw KeyError(path.string() + ": the secret key is not a regular file");
  if (status.st_uid != ::geteuid())
    throw KeyError(path.string() + ": the secret key belongs to another account; it must be this account's own");
  // Mode 0640 leaves 040 and is refused; 0600 leaves 0.
  if ((status.st_mode & 077) != 0)
    throw KeyError(path.string() + ": the secret key may be read or written by others; make it private (chmod 600)");
  if (got < 128) throw KeyError(path.string() + ": not a secret key");
  text.resize(static_cast<std::size_t>(got));
  if (text.size() > 129 || (text.size() == 129 && text[128] != '\n')) throw KeyError(path.string() + ": not a secret key");
  // parseKeyHex takes 64 digits, so the 128 are read as two halves of 32 bytes and joined below.
  std::optional<PublicKey> first = parseKeyHex(std::string_view(text).substr(0, 64));
  std::optional<PublicKey> second = parseKeyHex(std::string_view(text).substr(64, 64));
  sodium_memzero(text.data(), text.size());
  if (!first || !second) throw KeyError(path.string() + ": not a secret key");
  SecretKey secret{};
  std::copy(first->begin(), first->end(), secret.begin());
  std::copy(second->begin(), second->end(), secret.begin() + 32);
  return secret;
}

PublicKey publicKeyOf(const SecretKey& secret) {
  ensureSodium();
  PublicKey key{};
  // libsodium keeps the public key in the last 32 bytes of the secret key and copies it from
  // there.
  crypto_sign_ed25519_sk_to_pk(key.data(), secret.data());
  return key;
}

Signature signText(std::string_view text, const SecretKey& secret) {
  ensureSodium();
  Signature signature{};
  crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       secret.data());
  return signature;
}

bool verifyText(std::string_view text, const Signature& signature, const PublicKey& key) {
  ensureSodium();
  return crypto_sign_verify_detached(signature.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size(), key.data()) == 0;
}

}  // namespace realm::league
