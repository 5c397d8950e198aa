/*
 * Answers a page request from files compiled into the program. serve turns the path into a list of
 * candidate keys, find_asset looks each one up through a two-level hash, and unpack decompresses
 * the first hit. A candidate that is missing or damaged gives way to the next, ending at the start
 * page. HTML answers also get their content security policy from page_policy. The table is read
 * and never changed, so calls share no mutable state here.
 */
#include "vek_context/assets.h"

#include <brotli/decode.h>
#include <spdlog/spdlog.h>

#include "vek_core/unicode.h"

namespace vek_context {

namespace {

// Output grows by this many bytes per round: a 5,000-byte file takes two rounds, 4,096 bytes and
// then 904.
constexpr size_t kStep = 4096;

// Must match hash() in tools/embed-assets/embed_assets.mjs.
uint32_t perfect_hash(uint32_t seed, std::string_view key) {
  // FNV-1a with the seed mixed into its start value, then shifts and a multiply that carry high
  // bits into the low ones. It relies on 32-bit wrap-around.
  uint32_t h = 0x811c9dc5u ^ seed;
  // Read as unsigned char, because a signed char above 0x7f would be sign-extended and change the
  // hash.
  for (unsigned char b : key) {
    h ^= b;
    h *= 0x01000193u;
  }
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  return h;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" becomes its byte; a "%" without two hex digits stays as it is.
std::string percent_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Both digits must lie inside the text: in "a%2" the test is 1 + 2 < 3, which fails, so the
    // "%" is copied.
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = hex_value(s[i + 1]);
      int lo = hex_value(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // "%2F" gives 2 * 16 + 15 = 47, the byte "/". Decoding is a single pass, so "%2541"
        // becomes "%41" and not "A".
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return vek_core::unicode::make_valid_utf8(out);
}

std::string key_for(std::string_view path) {
  if (path.starts_with('/')) return std::string(path);
  return "/" + std::string(path);
}

}  // namespace

const AssetEntry* find_asset(const AssetTable& table, std::string_view key) {
  // Guards the two remainders below against division by zero.
  if (table.slots.empty() || table.seeds.empty()) return nullptr;
  // Seed 0 picks the bucket; that bucket's own seed then picks the slot.
  uint32_t bucket = perfect_hash(0, key) % table.seeds.size();
  uint32_t slot = perfect_hash(table.seeds[bucket], key) % table.slots.size();
  const AssetEntry& e = table.slots[slot];
  // An unknown key also lands on some slot, so the full text must match. The empty-slot test comes
  // first because an empty key would equal its "" marker.
  if (e.key[0] == '\0' || key != e.key) return nullptr;
  return &e;
}

std::optional<std::string> unpack(const AssetTable& table, const AssetEntry& entry) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) return std::nullopt;
  std::string out;
  const uint8_t* next_in = table.blob + entry.offset;
  size_t avail_in = entry.size;
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  // The whole stream is handed over at once, so a request for more input also ends the loop and
  // counts as damage.
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    size_t used = out.size();
    out.resize(used + kStep);
    // Taken anew each round, since the resize may have moved the buffer.
    uint8_t* next_out = reinterpret_cast<uint8_t*>(out.data()) + used;
    size_t avail_out = kStep;
    result = BrotliDecoderDecompressStream(state, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.resize(used + kStep - avail_out);
  }
  BrotliDecoderDestroyInstance(state);
  // A stream that ends early or carries trailing bytes is damaged.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || avail_in != 0) return std::nullopt;
  return out;
}

std::string page_policy(const AssetTable& table, std::string_view page_key, std::string_view csp) {
  std::string hashes;
  for (const char* h : table.script_hashes) {
    hashes += ' ';
    hashes += h;
  }
  for (const InlineHash& ih : table.inline_hashes) {
    if (page_key == ih.page) {
      hashes += ' ';
      hashes += ih.hash;
    }
  }
  std::string policy(csp);
  // The hashes go at the end of the "script-src" directive, whose 'self' stays.
  size_t start = 0;
  while (start <= policy.size()) {
    size_t end = policy.find(';', start);
    if (end == std::string::npos) end = policy.size();
    size_t name = policy.find_first_not_of(' ', start);
    if (name != std::string::npos && name < end && std::string_view(policy).substr(name, end - name).starts_with("script-src")) {
      policy.insert(end, hashes);
      return policy;
    }
    start = end + 1;
  }
  // Without such a directive one is added: "default-src 'self'" becomes "default-src 'self';
  // script-src 'self'" plus the hashes.
  if (!policy.empty()) policy += "; ";
  policy += "script-src 'self'" + hashes;
  return policy;
}

std::optional<ServedAsset> serve(const AssetTable& table, std::string_view path, std::string_view csp) {
  // "/pos/" leads to "/pos", "/pos.html", "/pos/index.html" and "/index.html", in that order. The
  // slash is dropped before decoding, so a final "%2F" is kept.
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = percent_decode(path);
  std::string_view p = decoded;
  if (p.starts_with('/')) p.remove_prefix(1);
  std::string rel = p.empty() ? "index.html" : std::string(p);

  const std::string candidates[] = {key_for(rel), key_for(rel + ".html"), key_for(rel + "/index.html"), "/index.html"};
  for (const std::string& key : candidates) {
    const AssetEntry* entry = find_asset(table, key);
    if (entry == nullptr) {
      spdlog::debug("asset {} not found", key);
      continue;
    }
    auto body = unpack(table, *entry);
    if (!body) {
      spdlog::debug("asset {} does not decompress", key);
      continue;
    }
    ServedAsset served{key, entry->mime, std::move(*body), {}};
    if (key.ends_with(".html")) served.csp = page_policy(table, key, csp);
    return served;
  }
  return std::nullopt;
}

}  // namespace vek_context
