#pragma once

#include <filesystem>
#include <string>

// A minisign key pair made at test time with Debian's minisign tool.
namespace vek_platform_test {

class MinisignKey {
 public:
  // Makes a fresh key pair (no password) in `dir`.
  explicit MinisignKey(const std::filesystem::path& dir);

  // Text of the public key file, and its Base64 (how the application carries it).
  std::string public_key_file() const;
  std::string public_key_base64() const;
  // The .minisig text for `file`; `legacy` signs the file itself instead of its hash.
  std::string sign(const std::filesystem::path& file, bool legacy = false) const;

 private:
  std::filesystem::path dir_;
};

// Standard Base64 of `bytes`.
std::string base64(const std::string& bytes);

}  // namespace vek_platform_test
