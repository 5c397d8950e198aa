// The update server's answers: the manifest, version texts and minisign signatures.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vek_platform/minisign.h"
#include "vek_platform/update_manifest.h"

namespace {

// The key that signed the seed signature, so mutated signatures reach the Ed25519 checks.
constexpr const char* kKey = "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNTBCNjM4NTkzRjhFNEZENApSV1RVVDQ0L1dUaTJVTkN1KzdyWnB6c0Q0d3BoMGh4dzlldFBxQWt5Sk14WUVqajBicUJHendERQo=";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  (void)vek_platform::read_manifest(in, "2.0.6", "linux-x86_64");
  size_t cut = in.find('\0');
  std::string_view first = in.substr(0, cut);
  std::string_view second = cut == std::string_view::npos ? std::string_view() : in.substr(cut + 1);
  (void)vek_platform::compare_versions(first, second);
  (void)vek_platform::update_address_allowed(in);
  (void)vek_platform::minisign::parse_public_key(in);
  if (auto key = vek_platform::minisign::parse_public_key_base64(kKey)) {
    (void)vek_platform::minisign::verify(*key, in, "package");
  }
  return 0;
}
