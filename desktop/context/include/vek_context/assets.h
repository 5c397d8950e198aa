#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The embedded web interface: Brotli-compressed files looked up by key
// ("/index.html", "/assets/{name}-{hash}.{ext}") with one perfect-hash probe.
namespace vek_context {

struct AssetEntry {
  const char* key;  // "" marks an empty slot
  const char* mime;
  uint32_t offset;  // into the table's blob
  uint32_t size;    // compressed bytes
  uint32_t unpacked_size;
};

// One inline-script hash of one page.
struct InlineHash {
  const char* page;
  const char* hash;
};

// Built by tools/embed-assets from the web interface's build output.
struct AssetTable {
  std::span<const AssetEntry> slots;
  std::span<const uint32_t> seeds;  // one per bucket
  const unsigned char* blob = nullptr;
  std::span<const char* const> script_hashes;  // "'sha256-…'", ascending
  std::span<const InlineHash> inline_hashes;
};

// The table compiled into this program.
const AssetTable& embedded_assets();

// The entry stored under exactly `key` (case-sensitive), or null.
const AssetEntry* find_asset(const AssetTable& table, std::string_view key);

// The uncompressed bytes of an entry, or nothing when its stream is damaged.
std::optional<std::string> unpack(const AssetTable& table, const AssetEntry& entry);

// The policy a page is served with: `csp` with the table's script hashes and the
// page's own inline-script hashes added to its "script-src" directive.
std::string page_policy(const AssetTable& table, std::string_view page_key, std::string_view csp);

struct ServedAsset {
  std::string key;   // the asset that answered
  std::string mime;
  std::string body;
  std::string csp;   // set for pages (".html"), empty otherwise
};

// Serves one request path: drops one trailing "/", percent-decodes, maps "" to the
// start page, then tries the key, key + ".html", key + "/index.html" and the start
// page. Nothing only when even the start page is missing or damaged.
std::optional<ServedAsset> serve(const AssetTable& table, std::string_view path, std::string_view csp);

}  // namespace vek_context
