#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Secrets kept by the desktop's credential store, one text per (service,
// account). There is no fallback store: when the keyring cannot be used the
// caller gets an error, never a weaker place to keep the secret.
namespace vek_platform {

struct SecretError {
  enum class Kind {
    Unavailable,  // no secret service, no default keyring, or the keyring is locked
    ReadFailed,   // the keyring answered, but the lookup failed
    WriteFailed,  // the keyring answered, but storing or deleting failed
  };
  Kind kind = Kind::Unavailable;
  std::string message;  // the keyring client's own words; never contains a secret
};

class SecretStore {
 public:
  virtual ~SecretStore() = default;

  // The stored secret; std::nullopt only when the keyring is usable and holds
  // no such entry (a locked keyring is Unavailable, never "not found").
  virtual std::expected<std::optional<std::string>, SecretError> get(std::string_view service,
                                                                     std::string_view account) = 0;

  // Stores `secret`, replacing an existing entry.
  virtual std::expected<void, SecretError> set(std::string_view service, std::string_view account,
                                               std::string_view secret) = 0;

  // Deletes the entry; deleting a missing entry succeeds.
  virtual std::expected<void, SecretError> remove(std::string_view service, std::string_view account) = 0;
};

// The Secret Service (D-Bus, e.g. gnome-keyring) through libsecret, in the
// default collection. Safe to call from any thread; calls block.
std::shared_ptr<SecretStore> make_secret_service_store();

}  // namespace vek_platform
