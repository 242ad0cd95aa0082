#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "league/packet.hpp"
#include "league/roster.hpp"

// A world's Ed25519 key pair (libsodium): the secret key in a file of its
// own that only the door's account may read, the public key on the roster.

namespace realm::league {

using SecretKey = std::array<std::uint8_t, 64>;

// A key file or a key that cannot be used; the message says why.
class KeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Makes a new key pair, writes the secret key to `path` (a new file, mode
// 0600; an existing file is never replaced) and gives the public key.
PublicKey generateKeyPair(const std::filesystem::path& path);

// A new key pair: the public key, and the text of its secret key's file
// (wiped when the pair goes).
struct NewKeyPair {
  PublicKey publicKey{};
  std::string secretKeyText;
  NewKeyPair() = default;
  NewKeyPair(const NewKeyPair&) = delete;
  NewKeyPair& operator=(const NewKeyPair&) = delete;
  ~NewKeyPair();
};
// Made in place: the pair is never copied, so no copy of its secret stays.
void makeKeyPair(NewKeyPair& pair);

// The secret key in `path`; refused unless the file is a regular file
// owned by the running account that neither its group nor others may read
// or write.
SecretKey loadSecretKey(const std::filesystem::path& path);

// The public half of a secret key.
PublicKey publicKeyOf(const SecretKey& secret);

Signature signText(std::string_view text, const SecretKey& secret);
bool verifyText(std::string_view text, const Signature& signature, const PublicKey& key);

}  // namespace realm::league
