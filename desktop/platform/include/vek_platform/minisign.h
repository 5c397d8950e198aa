#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

// Checking minisign signatures (Ed25519; legacy and prehashed BLAKE2b-512 forms)
// with libsodium. Texts are the reasons a check failed, for the user to read.
namespace vek_platform::minisign {

struct PublicKey {
  std::array<uint8_t, 8> key_id{};
  std::array<uint8_t, 32> key{};
};

// The key from the text of a public key file (untrusted comment line, then the
// key line), or from the key line alone.
std::expected<PublicKey, std::string> parse_public_key(std::string_view text);

// The same, from Base64 of a public key file (how the application carries it).
std::expected<PublicKey, std::string> parse_public_key_base64(std::string_view base64);

// Checks the text of a .minisig file against `message`: the key id, the
// signature over the message (or its hash) and the signature over the trusted
// comment. Success means `message` is exactly what `key` signed.
std::expected<void, std::string> verify(const PublicKey& key, std::string_view signature_file, std::string_view message);

// Standard Base64 (with padding) to bytes; nothing for text that is not Base64.
std::expected<std::string, std::string> base64_decode(std::string_view text);

}  // namespace vek_platform::minisign
