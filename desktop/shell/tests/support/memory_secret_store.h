#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "vek_platform/secret_store.h"

namespace vek_test {

// A keyring in memory for unit tests, with injectable failures and a count of
// calls. Thread-safe.
class MemorySecretStore : public vek_platform::SecretStore {
 public:
  std::expected<std::optional<std::string>, vek_platform::SecretError> get(std::string_view service,
                                                                           std::string_view account) override;
  std::expected<void, vek_platform::SecretError> set(std::string_view service, std::string_view account,
                                                     std::string_view secret) override;
  std::expected<void, vek_platform::SecretError> remove(std::string_view service, std::string_view account) override;

  // Test controls. A failure set here answers every later call of that kind.
  void fail_get(std::optional<vek_platform::SecretError> e);
  void fail_set(std::optional<vek_platform::SecretError> e);
  void fail_remove(std::optional<vek_platform::SecretError> e);
  // Runs inside every `set`, before the value is stored (e.g. to look at the disk).
  void on_set(std::function<void(std::string_view account)> hook);

  std::optional<std::string> peek(const std::string& service, const std::string& account) const;
  void put(const std::string& service, const std::string& account, const std::string& secret);
  int calls() const;  // get + set + remove calls so far

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::string> entries_;
  std::optional<vek_platform::SecretError> fail_get_, fail_set_, fail_remove_;
  std::function<void(std::string_view)> on_set_;
  int calls_ = 0;
};

// The keyring errors the tests inject.
vek_platform::SecretError keyring_locked();
vek_platform::SecretError keyring_write_error();

}  // namespace vek_test
