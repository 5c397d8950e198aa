#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

// What the update server says and whether a package may be trusted: the
// manifest, version order, allowed addresses and the signature check.
namespace vek_platform {

// One offered update, from the manifest.
struct Update {
  std::string version;
  std::optional<std::string> date;
  std::optional<std::string> body;
  std::string url;
  std::string signature;  // Base64 of the .minisig file
};

// Semantic-version order of `a` and `b` (<0, 0, >0); a leading "v" is allowed.
std::expected<int, std::string> compare_versions(std::string_view a, std::string_view b);

// The update the manifest offers over `current` for `platform`, none when it
// offers nothing newer; the error is the failure text.
std::expected<std::optional<Update>, std::string> read_manifest(std::string_view text, std::string_view current,
                                                                std::string_view platform);

// True for https addresses and plain http to localhost or 127.0.0.1.
bool update_address_allowed(std::string_view url);

// Checks a downloaded package against the Base64 public key file and the
// manifest's Base64 signature; the error is the failure text.
std::expected<void, std::string> check_signature(std::string_view pubkey_base64, std::string_view signature_base64,
                                                 std::string_view package);

}  // namespace vek_platform
