/*
 * Checks a download against a minisign signature file using libsodium. The key is parsed first,
 * from plain text or from text wrapped once more in Base64, and verify then tests two signatures
 * with it: one over the message, and one over that signature plus the trusted comment. Failures
 * come back as error texts, and success carries no value.
 */
#include "vek_platform/minisign.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace vek_platform::minisign {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// The lines are views into text, which must outlive them. A final newline adds no empty line:
// "a\n" gives one line, while "a\n\n" gives "a" and an empty one.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

bool sodium_ready() {
  // The static runs sodium_init once, even with several threads, and a failure is remembered too.
  // A result of 1 means it was already initialised, hence the test for zero or more.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::expected<std::string, std::string> base64_decode(std::string_view text) {
  if (!sodium_ready()) return std::unexpected(std::string("libsodium could not start"));
  // Rounded up so the output always fits: 56 characters give room for 45 bytes, of which a 42-byte
  // key uses 42.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  size_t len = 0;
  const char* end = nullptr;
  // With an end pointer given, libsodium can succeed after stopping early, so end must also be
  // compared with the end of the input.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), " \r\n",
                        &len, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::unexpected(std::string("not Base64 text"));
  }
  out.resize(len);
  return out;
}

std::expected<PublicKey, std::string> parse_public_key(std::string_view text) {
  const std::string bad = "the built-in public key is not a minisign public key";
  std::string_view key_line;
  for (std::string_view line : split_lines(text)) {
    if (line.empty() || line.starts_with(kUntrusted)) continue;
    // A second line that is neither empty nor a comment makes the key ambiguous, so it is refused.
    if (!key_line.empty()) return std::unexpected(bad);
    key_line = line;
  }
  auto raw = base64_decode(key_line);
  // The 42 bytes are a 2-byte algorithm tag, an 8-byte key id and a 32-byte key. Text without a
  // key line decodes to nothing and fails the size test here.
  if (!raw || raw->size() != 42 || raw->compare(0, 2, "Ed") != 0) return std::unexpected(bad);
  PublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

std::expected<PublicKey, std::string> parse_public_key_base64(std::string_view base64) {
  auto text = base64_decode(base64);
  if (!text) return std::unexpected(std::string("the built-in public key is not a minisign public key"));
  return parse_public_key(*text);
}

std::expected<void, std::string> verify(const PublicKey& key, std::string_view signature_file, std::string_view message) {
  if (!sodium_ready()) return std::unexpected(std::string("libsodium could not start"));
  const std::string not_minisign = "the signature is not a minisign signature";
  auto lines = split_lines(signature_file);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // The lines are untrusted comment, signature, trusted comment and global signature. Checking the
  // prefix of the third also keeps the later substr within range.
  if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted)) {
    return std::unexpected(not_minisign);
  }
  auto sig = base64_decode(lines[1]);
  auto global = base64_decode(lines[3]);
  // The first blob is 2 tag bytes, 8 key id bytes and a 64-byte signature, 74 in all; the second
  // is a bare signature.
  if (!sig || sig->size() != 74 || !global || global->size() != crypto_sign_BYTES) return std::unexpected(not_minisign);
  const bool prehashed = sig->compare(0, 2, "ED") == 0;
  if (!prehashed && sig->compare(0, 2, "Ed") != 0) return std::unexpected(not_minisign);
  // Tested before the signature so that a different key gets its own message.
  if (std::memcmp(sig->data() + 2, key.key_id.data(), 8) != 0) {
    return std::unexpected(std::string("the update was signed with another key"));
  }
  const auto* signature = reinterpret_cast<const unsigned char*>(sig->data() + 10);

  std::string hashed;
  std::string_view signed_bytes = message;
  // Under the "ED" tag the signature covers the 64-byte BLAKE2b hash of the message instead of the
  // message itself. hashed is declared outside this block because signed_bytes points into it.
  if (prehashed) {
    hashed.resize(crypto_generichash_BYTES_MAX);
    crypto_generichash(reinterpret_cast<unsigned char*>(hashed.data()), hashed.size(),
                       reinterpret_cast<const unsigned char*>(message.data()), message.size(), nullptr, 0);
    signed_bytes = hashed;
  }
  if (crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(signed_bytes.data()),
                                  signed_bytes.size(), key.key.data()) != 0) {
    return std::unexpected(std::string("the signature does not match the download"));
  }

  // The trusted comment is signed together with the signature itself.
  std::string global_message(reinterpret_cast<const char*>(signature), crypto_sign_BYTES);
  // The prefix is not part of the signed bytes, so an 11-character comment gives 64 + 11 = 75
  // bytes to verify.
  global_message.append(lines[2].substr(kTrusted.size()));
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                  reinterpret_cast<const unsigned char*>(global_message.data()), global_message.size(),
                                  key.key.data()) != 0) {
    return std::unexpected(std::string("the trusted comment's signature does not match"));
  }
  return {};
}

}  // namespace vek_platform::minisign
