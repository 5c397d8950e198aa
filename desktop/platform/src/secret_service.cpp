// SecretStore over the freedesktop Secret Service (gnome-keyring, KWallet) via
// libsecret. Items carry the attributes "service" and "account".
#include <libsecret/secret.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <string>

#include "vek_platform/secret_store.h"

namespace vek_platform {
namespace {

// Built once on first use and kept for the life of the process, so the returned pointer stays
// valid. The zeroed slot after "account" ends the attribute list. With SECRET_SCHEMA_NONE the
// schema name takes part in matching, so renaming it would hide the items stored so far.
const SecretSchema* schema() {
  static const SecretSchema s = [] {
    SecretSchema out{};
    out.name = "vek_platform.GenericPassword";
    out.flags = SECRET_SCHEMA_NONE;
    out.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    out.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return out;
  }();
  return &s;
}

// Takes ownership of `err` and turns it into a SecretError of `kind`.
SecretError take_error(GError* err, SecretError::Kind kind) {
  // The message is copied before the error that owns it is freed.
  std::string message = err != nullptr && err->message != nullptr ? err->message : "unknown error";
  if (err != nullptr) g_error_free(err);
  return SecretError{kind, std::move(message)};
}

// A locked keyring answers lookups with nothing, exactly like a missing entry,
// so the default collection must be present and unlocked before any answer is
// trusted. Nothing here prompts the user.
std::expected<void, SecretError> check_usable() {
  GError* err = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &err);
  if (service == nullptr) return std::unexpected(take_error(err, SecretError::Kind::Unavailable));
  SecretCollection* collection =
      secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &err);
  g_object_unref(service);
  // The error is tested before the null pointer, because a null collection without an error has
  // its own meaning: no default keyring exists.
  if (err != nullptr) {
    if (collection != nullptr) g_object_unref(collection);
    return std::unexpected(take_error(err, SecretError::Kind::Unavailable));
  }
  if (collection == nullptr) {
    return std::unexpected(SecretError{SecretError::Kind::Unavailable, "there is no default keyring"});
  }
  bool locked = secret_collection_get_locked(collection);
  g_object_unref(collection);
  if (locked) return std::unexpected(SecretError{SecretError::Kind::Unavailable, "the default keyring is locked"});
  return {};
}

// Stores secrets as keyring items. Each operation calls check_usable() first, so a locked keyring
// comes back as Unavailable and not as "nothing found" or "nothing deleted". The library calls are
// synchronous and block the calling thread. Views are copied into strings because the C interface
// needs NUL-terminated text.
class SecretServiceStore : public SecretStore {
 public:
  std::expected<std::optional<std::string>, SecretError> get(std::string_view service,
                                                             std::string_view account) override {
    if (auto usable = check_usable(); !usable) return std::unexpected(usable.error());
    std::string svc(service), acc(account);
    GError* err = nullptr;
    // The attributes are a variadic list of name and value pairs; the closing nullptr ends it, and
    // without it the library would read past the arguments.
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &err, "service", svc.c_str(), "account",
                                               acc.c_str(), nullptr);
    if (err != nullptr) {
      if (found != nullptr) secret_password_free(found);
      return std::unexpected(take_error(err, SecretError::Kind::ReadFailed));
    }
    // No error and no password means there is no such entry, which is a success with an empty
    // optional, distinct from ReadFailed.
    if (found == nullptr) return std::optional<std::string>();
    std::string secret(found);
    secret_password_free(found);  // wipes the library's copy
    return std::optional<std::string>(std::move(secret));
  }

  std::expected<void, SecretError> set(std::string_view service, std::string_view account,
                                       std::string_view secret) override {
    if (auto usable = check_usable(); !usable) return std::unexpected(usable.error());
    // The value is passed on as a C string, so "ab\0cd" would be stored as just "ab".
    if (secret.find('\0') != std::string_view::npos) {
      return std::unexpected(SecretError{SecretError::Kind::WriteFailed, "the secret contains a NUL character"});
    }
    std::string svc(service), acc(account), value(secret);
    std::string label = svc + " " + acc;
    GError* err = nullptr;
    // An item in the collection with the same attributes is updated, so a second set() for the
    // same service and account replaces the secret.
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                             nullptr, &err, "service", svc.c_str(), "account", acc.c_str(), nullptr);
    // Wiped before the result is looked at, so the copy is cleared on success and failure alike. A
    // plain memset on a buffer about to die could be optimised away.
    OPENSSL_cleanse(value.data(), value.size());
    if (!ok || err != nullptr) return std::unexpected(take_error(err, SecretError::Kind::WriteFailed));
    return {};
  }

  std::expected<void, SecretError> remove(std::string_view service, std::string_view account) override {
    if (auto usable = check_usable(); !usable) return std::unexpected(usable.error());
    std::string svc(service), acc(account);
    GError* err = nullptr;
    // FALSE without an error only means there was nothing to delete.
    secret_password_clear_sync(schema(), nullptr, &err, "service", svc.c_str(), "account", acc.c_str(), nullptr);
    if (err != nullptr) return std::unexpected(take_error(err, SecretError::Kind::WriteFailed));
    return {};
  }
};

}  // namespace

std::shared_ptr<SecretStore> make_secret_service_store() { return std::make_shared<SecretServiceStore>(); }

}  // namespace vek_platform
