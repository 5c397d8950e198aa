/*
 * Decides whether an update manifest offers something newer, and holds the checks on where a
 * package comes from and who signed it. read_manifest() parses the text, compares its version with
 * the current one and picks the platform's entry; an empty optional means there is nothing newer.
 * It does not judge the address or signature it returns: the caller must pass those to
 * update_address_allowed() and check_signature().
 */
#include "vek_platform/update_manifest.h"

#include <charconv>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "vek_platform/minisign.h"

namespace vek_platform {

namespace {

// `core` holds exactly three numbers once parsed; an empty `pre` marks a full release.
struct Version {
  std::vector<uint64_t> core;
  std::vector<std::string> pre;
};

bool all_digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Traced on "v1.2.3-beta.1+7": the "v" and "+7" go, the first dash splits the rest, and the result
// is core {1, 2, 3} with pre {"beta", "1"}.
std::expected<Version, std::string> parse_version(std::string_view text) {
  const std::string bad = fmt::format("not a version: {}", text);
  std::string_view s = text;
  if (s.starts_with('v')) s.remove_prefix(1);
  // Cut before the dash is searched for, so the dash in "1.0.0+a-b" does not start a pre-release.
  s = s.substr(0, s.find('+'));  // build metadata does not count
  std::string_view pre;
  if (size_t dash = s.find('-'); dash != std::string_view::npos) {
    pre = s.substr(dash + 1);
    s = s.substr(0, dash);
    if (pre.empty()) return std::unexpected(bad);
  }
  Version v;
  while (true) {
    size_t dot = s.find('.');
    std::string_view part = s.substr(0, dot);
    uint64_t n = 0;
    // Eighteen digits always fit in a uint64_t, so the conversion below cannot overflow.
    if (!all_digits(part) || part.size() > 18) return std::unexpected(bad);
    std::from_chars(part.data(), part.data() + part.size(), n);
    v.core.push_back(n);
    if (dot == std::string_view::npos) break;
    s.remove_prefix(dot + 1);
  }
  if (v.core.size() != 3) return std::unexpected(bad);
  while (!pre.empty()) {
    size_t dot = pre.find('.');
    if (pre.substr(0, dot).empty()) return std::unexpected(bad);
    v.pre.emplace_back(pre.substr(0, dot));
    if (dot == std::string_view::npos) break;
    pre.remove_prefix(dot + 1);
  }
  return v;
}

int compare_identifier(const std::string& a, const std::string& b) {
  bool na = all_digits(a), nb = all_digits(b);
  if (na && nb) {
    // Longer means larger for digit strings, so "9" sorts before "10" without converting either,
    // whatever their length.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
  if (na != nb) return na ? -1 : 1;  // numeric identifiers sort first
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// A member of another type counts as absent, so a numeric "notes" is dropped without an error.
std::optional<std::string> optional_text(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

// Gives -1, 0 or 1, or an error if either text is not a version. For example 1.0.0-beta.2 <
// 1.0.0-beta.10 < 1.0.0.
std::expected<int, std::string> compare_versions(std::string_view a, std::string_view b) {
  auto va = parse_version(a);
  if (!va) return std::unexpected(va.error());
  auto vb = parse_version(b);
  if (!vb) return std::unexpected(vb.error());
  for (size_t i = 0; i < 3; ++i) {
    if (va->core[i] != vb->core[i]) return va->core[i] < vb->core[i] ? -1 : 1;
  }
  // A pre-release comes before its release.
  if (va->pre.empty() || vb->pre.empty()) {
    if (va->pre.empty() == vb->pre.empty()) return 0;
    return va->pre.empty() ? 1 : -1;
  }
  for (size_t i = 0; i < va->pre.size() && i < vb->pre.size(); ++i) {
    if (int c = compare_identifier(va->pre[i], vb->pre[i]); c != 0) return c;
  }
  // The shared identifiers are equal here, so the shorter list comes first: "beta" before
  // "beta.1".
  if (va->pre.size() == vb->pre.size()) return 0;
  return va->pre.size() < vb->pre.size() ? -1 : 1;
}

std::expected<std::optional<Update>, std::string> read_manifest(std::string_view text, std::string_view current,
                                                                std::string_view platform) {
  // The last argument turns exceptions off; bad JSON yields a discarded value instead.
  nlohmann::json m = nlohmann::json::parse(text, nullptr, false);
  if (m.is_discarded() || !m.is_object()) return std::unexpected(std::string("invalid update manifest: not a JSON object"));
  auto version = optional_text(m, "version");
  if (!version) return std::unexpected(std::string("invalid update manifest: no version"));
  auto order = compare_versions(*version, current);
  if (!order) return std::unexpected(fmt::format("invalid update manifest: {}", order.error()));
  // Returns before the platforms are looked at, so a manifest that is not newer may lack this
  // platform's entry.
  if (*order <= 0) return std::optional<Update>();

  auto platforms = m.find("platforms");
  if (platforms == m.end() || !platforms->is_object()) {
    return std::unexpected(std::string("invalid update manifest: no platforms"));
  }
  auto entry = platforms->find(std::string(platform));
  if (entry == platforms->end()) return std::unexpected(fmt::format("the update server offers no package for {}", platform));
  if (!entry->is_object()) return std::unexpected(fmt::format("invalid update manifest: {} is not an object", platform));
  auto url = optional_text(*entry, "url");
  if (!url) return std::unexpected(fmt::format("invalid update manifest: {} has no url", platform));
  Update u;
  u.version = *version;
  if (u.version.starts_with('v')) u.version.erase(0, 1);
  u.date = optional_text(m, "pub_date");
  u.body = optional_text(m, "notes");
  u.url = *url;
  // A missing signature is no error yet; check_signature() refuses the empty text.
  u.signature = optional_text(*entry, "signature").value_or("");
  return std::optional<Update>(std::move(u));
}

// Any host may be used over https, but plain http only reaches this machine.
bool update_address_allowed(std::string_view url) {
  if (url.starts_with("https://")) return url.size() > 8;
  if (!url.starts_with("http://")) return false;
  std::string_view rest = url.substr(7);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
  // Text before an "@" is user information and the real host follows it: "localhost:x@other" would
  // otherwise be taken for localhost.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority.substr(0, authority.find(':'));
  return host == "localhost" || host == "127.0.0.1";
}

std::expected<void, std::string> check_signature(std::string_view pubkey_base64, std::string_view signature_base64,
                                                 std::string_view package) {
  auto fail = [](const std::string& why) { return std::unexpected(fmt::format("signature check failed: {}", why)); };
  if (signature_base64.empty()) return fail("the update has no signature");
  auto key = minisign::parse_public_key_base64(pubkey_base64);
  if (!key) return fail(key.error());
  auto signature = minisign::base64_decode(signature_base64);
  if (!signature) return fail("the signature is not a minisign signature");
  if (auto ok = minisign::verify(*key, *signature, package); !ok) return fail(ok.error());
  return {};
}

}  // namespace vek_platform
