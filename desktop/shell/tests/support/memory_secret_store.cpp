/*
 * Keeps secrets in a map keyed by service and account, behind one mutex. The get, set and remove
 * calls are counted first and then answer an injected error if one is set, so failed calls count
 * too. Tests use peek and put to reach the entries directly, without touching the count, failures
 * or hook.
 */
#include "support/memory_secret_store.h"

namespace vek_test {

using vek_platform::SecretError;

std::expected<std::optional<std::string>, SecretError> MemorySecretStore::get(std::string_view service,
                                                                              std::string_view account) {
  std::lock_guard lock(mutex_);
  ++calls_;
  if (fail_get_) return std::unexpected(*fail_get_);
  auto it = entries_.find({std::string(service), std::string(account)});
  // A missing entry is a success holding no value, distinct from a keyring error.
  if (it == entries_.end()) return std::optional<std::string>();
  return std::optional<std::string>(it->second);
}

std::expected<void, SecretError> MemorySecretStore::set(std::string_view service, std::string_view account,
                                                        std::string_view secret) {
  std::function<void(std::string_view)> hook;
  {
    std::lock_guard lock(mutex_);
    ++calls_;
    if (fail_set_) return std::unexpected(*fail_set_);
    // The hook is copied out and run unlocked, because the mutex isn't recursive and a hook that
    // calls peek or get would deadlock. At that moment the store still holds the old value, if
    // any. An injected set failure returns before the hook runs.
    hook = on_set_;
  }
  if (hook) hook(account);
  std::lock_guard lock(mutex_);
  entries_[{std::string(service), std::string(account)}] = std::string(secret);
  return {};
}

std::expected<void, SecretError> MemorySecretStore::remove(std::string_view service, std::string_view account) {
  std::lock_guard lock(mutex_);
  ++calls_;
  if (fail_remove_) return std::unexpected(*fail_remove_);
  // Removing an absent entry also succeeds.
  entries_.erase({std::string(service), std::string(account)});
  return {};
}

// The error stays in force for later calls until none is passed.
void MemorySecretStore::fail_get(std::optional<SecretError> e) {
  std::lock_guard lock(mutex_);
  fail_get_ = std::move(e);
}

void MemorySecretStore::fail_set(std::optional<SecretError> e) {
  std::lock_guard lock(mutex_);
  fail_set_ = std::move(e);
}

void MemorySecretStore::fail_remove(std::optional<SecretError> e) {
  std::lock_guard lock(mutex_);
  fail_remove_ = std::move(e);
}

void MemorySecretStore::on_set(std::function<void(std::string_view)> hook) {
  std::lock_guard lock(mutex_);
  on_set_ = std::move(hook);
}

std::optional<std::string> MemorySecretStore::peek(const std::string& service, const std::string& account) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find({service, account});
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

// Seeds an entry even while fail_set is in force, overwriting an existing one.
void MemorySecretStore::put(const std::string& service, const std::string& account, const std::string& secret) {
  std::lock_guard lock(mutex_);
  entries_[{service, account}] = secret;
}

int MemorySecretStore::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

SecretError keyring_locked() { return {SecretError::Kind::Unavailable, "the default keyring is locked"}; }

SecretError keyring_write_error() { return {SecretError::Kind::WriteFailed, "disk full"}; }

}  // namespace vek_test
