/*
 * Looks up paths in an asset table and checks the key, bytes, media type and content security
 * policy that come back. Most tests use the small table from `fixture_assets` and compare it with
 * the files under fixtures/dist, so the table and that folder must stay in step. The last test
 * walks the table from `embedded_assets` instead. Script hashes are computed again here with
 * OpenSSL, which makes the table's own hash list something to check rather than the source of the
 * expected values.
 */
#include "vek_context/assets.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <vector>

#include "temp_dir.h"

namespace vek_context {
// Declared outside the unnamed namespace because inside it the name would get internal linkage and
// could not bind to a definition in another source file.
const AssetTable& fixture_assets();

namespace {

// `script-src` comes last here, so hashes added to it land at the end of the text; the exact
// comparisons further down build on that.
constexpr const char* kPolicy = "default-src 'self'; script-src 'self'";

// VEK_SOURCE_DIR must name the source root before the tests run: getenv gives null for an unset
// variable, and a std::string must not be built from null.
std::string fixture_file(const std::string& rel) {
  return vek_test::read_file(std::string(std::getenv("VEK_SOURCE_DIR")) + "/desktop/context/tests/fixtures/dist/" + rel);
}

// Gives the quoted form a policy uses. 32 digest bytes become 44 base64 characters, so the result
// has 8 + 44 + 1 = 53 characters, quotes included.
std::string csp_hash(const std::string& bytes) {
  unsigned char digest[32];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr);
  // EVP_EncodeBlock writes 44 characters and a closing NUL, 45 bytes in all; the count it returns
  // leaves the NUL out.
  unsigned char b64[64];
  int n = EVP_EncodeBlock(b64, digest, 32);
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64), n) + "'";
}

TEST(Assets, PathsResolveByTheServingRules) {
  // Two rows show the steps in combination: "/%64ocs" decodes to "/docs" (0x64 is 'd') and then
  // finds "/docs/index.html", while "/about" finds its page by gaining ".html".
  struct Case {
    const char* path;
    const char* key;
  } cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/index.html/", "/index.html"},
      {"/index%2Ehtml", "/index.html"},
      {"/index%2ehtml", "/index.html"},
      {"/INDEX.HTML", "/index.html"},  // keys are case-sensitive: falls back to the start page
      {"/light/products", "/index.html"},
      {"/display", "/index.html"},
      {"/assets/app-AbC_12-x.js", "/assets/app-AbC_12-x.js"},
      {"assets/app-AbC_12-x.js", "/assets/app-AbC_12-x.js"},
      {"//assets/app-AbC_12-x.js", "/assets/app-AbC_12-x.js"},
      {"/assets/APP-AbC_12-x.js", "/index.html"},
      {"/assets/app-AbC_12-x.js%00", "/index.html"},
      {"/about", "/about.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/%64ocs", "/docs/index.html"},
      {"/.vek-build-stamp", "/index.html"},  // dot files are not embedded
      {"/../index.html", "/index.html"},
      {"/%ff%fe", "/index.html"},
      {"/%", "/index.html"},
      {"/%4", "/index.html"},
  };
  for (const auto& c : cases) {
    // A path that matches nothing still yields the start page, so a value is required even for
    // broken escapes; the key tells which entry answered.
    auto served = serve(fixture_assets(), c.path, kPolicy);
    ASSERT_TRUE(served.has_value()) << c.path;
    EXPECT_EQ(served->key, c.key) << c.path;
  }
}

TEST(Assets, BytesAndMediaTypesAreExact) {
  struct Case {
    const char* file;
    const char* mime;
  } cases[] = {
      {"index.html", "text/html"},
      {"about.html", "text/html"},
      {"assets/app-AbC_12-x.js", "text/javascript"},
      {"assets/src-Ab12Cd34.css", "text/css"},
      {"assets/logo-Qw3Er5Ty.png", "image/png"},
  };
  for (const auto& c : cases) {
    auto served = serve(fixture_assets(), std::string("/") + c.file, kPolicy);
    ASSERT_TRUE(served.has_value()) << c.file;
    EXPECT_EQ(served->body, fixture_file(c.file)) << c.file;
    EXPECT_EQ(served->mime, c.mime) << c.file;
    // Only pages carry a policy; for scripts, styles and images it must be empty.
    EXPECT_EQ(served->csp.empty(), !std::string(c.file).ends_with(".html")) << c.file;
  }
}

TEST(Assets, ScriptHashesCoverEveryScriptInOrder) {
  const AssetTable& t = fixture_assets();
  std::vector<std::string> expected = {csp_hash(fixture_file("assets/app-AbC_12-x.js")),
                                       csp_hash(fixture_file("assets/page-Zq9_Lm0p.js"))};
  // The table keeps its hashes sorted by text, not in the order the pages load the scripts.
  std::sort(expected.begin(), expected.end());
  // Copied into strings so that the comparison is by text; the table holds C strings, which would
  // compare by address.
  std::vector<std::string> got(t.script_hashes.begin(), t.script_hashes.end());
  EXPECT_EQ(got, expected);
  for (const auto& h : got) EXPECT_EQ(h.size(), 53u);

  // The start page has no inline script; the about page has one.
  auto index = serve(t, "/", kPolicy);
  EXPECT_EQ(index->csp, std::string("default-src 'self'; script-src 'self' ") + expected[0] + " " + expected[1]);
  auto about = serve(t, "/about.html", kPolicy);
  // An inline script's hash follows the table's hashes and covers the exact text between the tags,
  // so even a changed space in the fixture page alters it.
  EXPECT_EQ(about->csp, index->csp + " " + csp_hash("window.inlineRan = true;"));
}

TEST(Assets, PolicyWithoutScriptDirectiveGetsOne) {
  const AssetTable& t = fixture_assets();
  std::string policy = page_policy(t, "/index.html", "default-src 'self'");
  // Once a policy has `script-src`, browsers stop using `default-src` for scripts, so the new
  // directive has to repeat 'self' or the page's own script files would need another source to
  // match.
  EXPECT_TRUE(policy.starts_with("default-src 'self'; script-src 'self' 'sha256-")) << policy;
  // The hashes go into script-src even when it is not the last directive.
  policy = page_policy(t, "/index.html", "script-src 'self'; img-src 'self'");
  EXPECT_TRUE(policy.ends_with("'; img-src 'self'")) << policy;
}

TEST(Assets, DamagedStreamCountsAsMissing) {
  const AssetTable& t = fixture_assets();
  std::vector<AssetEntry> slots(t.slots.begin(), t.slots.end());
  AssetTable damaged = t;
  // `damaged` now looks at the local vector, so the edits below show through it while the shared
  // fixture keeps its entries. The vector must outlive the lookups and must not be resized.
  damaged.slots = slots;
  for (AssetEntry& e : slots) {
    if (std::string_view(e.key) == "/about.html") e.size -= 1;  // cut the stream short
    if (std::string_view(e.key) == "/docs/index.html") e.offset += 1;  // start mid-stream
  }
  // An entry that can't be unpacked acts as if it were absent, and the lookup goes on to the start
  // page. Damage stays with its entry: the script below is still served.
  EXPECT_EQ(serve(damaged, "/about", kPolicy)->key, "/index.html");
  EXPECT_EQ(serve(damaged, "/docs", kPolicy)->key, "/index.html");
  EXPECT_EQ(serve(damaged, "/assets/app-AbC_12-x.js", kPolicy)->key, "/assets/app-AbC_12-x.js");

  for (AssetEntry& e : slots) {
    if (std::string_view(e.key) == "/index.html") e.size = 3;
  }
  // With the start page unreadable too, nothing is left to fall back on.
  EXPECT_FALSE(serve(damaged, "/", kPolicy).has_value());
}

TEST(Assets, EmbeddedInterfaceIsComplete) {
  const AssetTable& t = embedded_assets();
  auto start = serve(t, "/", kPolicy);
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->key, "/index.html");
  EXPECT_NE(start->body.find("id=\"root\""), std::string::npos);

  size_t scripts = 0;
  // The part after the last separator is exactly eight characters and may itself hold a hyphen:
  // "app-AbC_12-x.js" splits into "app" and "AbC_12-x".
  std::regex asset_key(R"(^/assets/[^/]+-[A-Za-z0-9_-]{8}\.[a-z0-9]+$)");
  for (const AssetEntry& e : t.slots) {
    std::string_view key = e.key;
    // The table may hold vacant slots, marked by an empty key.
    if (key.empty()) continue;
    // Comparing addresses proves that the lookup reaches this very slot, not another one with an
    // equal key.
    EXPECT_EQ(find_asset(t, key), &e) << key;
    if (key.starts_with("/assets/")) {
      EXPECT_TRUE(std::regex_match(std::string(key), asset_key)) << key;
    }
    if (key.ends_with(".js")) {
      ++scripts;
      auto body = unpack(t, e);
      ASSERT_TRUE(body.has_value()) << key;
      EXPECT_EQ(body->size(), e.unpacked_size);
      // The search needs a sorted list, which is checked after the loop. The generic lambda is
      // needed because one side is a C string and the other a std::string.
      EXPECT_TRUE(std::binary_search(t.script_hashes.begin(), t.script_hashes.end(), csp_hash(*body),
                                     [](const auto& a, const auto& b) { return std::string_view(a) < std::string_view(b); }))
          << key;
    }
  }
  EXPECT_GT(scripts, 0u);
  // Each script's hash was found above, so equal counts also catch leftover hashes that belong to
  // no script.
  EXPECT_EQ(t.script_hashes.size(), scripts);
  EXPECT_TRUE(std::is_sorted(t.script_hashes.begin(), t.script_hashes.end(),
                             [](const char* a, const char* b) { return std::string_view(a) < std::string_view(b); }));
}

}  // namespace
}  // namespace vek_context
