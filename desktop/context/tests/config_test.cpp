/*
 * Compares the result of `build_config` with literal values, so a deliberate change to the
 * product's settings has to be repeated here. `build_config` can fail with an error text, which is
 * why each test that calls it asserts a value before reading fields. The last two tests feed
 * `parse_semver` and `url_host` accepted and refused input.
 */
#include "vek_context/config.h"

#include <gtest/gtest.h>

namespace vek_context {
namespace {

TEST(Config, IdentityAndMainWindow) {
  auto c = build_config();
  ASSERT_TRUE(c.has_value()) << c.error();
  EXPECT_EQ(c->product_name, "VEK Desktop");
  EXPECT_EQ(c->version, "2.0.6");
  EXPECT_EQ(c->semver, (SemVer{2, 0, 6}));
  EXPECT_EQ(c->identifier, VEK_BUNDLE_ID);
  EXPECT_EQ(c->package.name, "VEK Desktop");
  EXPECT_EQ(c->package.package_name, "vek-desktop");
  EXPECT_EQ(c->package.authors, "Talvo Labs");

  const WindowConfig& w = c->main_window;
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.page, "index.html");
  EXPECT_EQ(w.title, "VEK Desktop");
  EXPECT_EQ(w.width, 1366);
  EXPECT_EQ(w.height, 820);
  EXPECT_EQ(w.min_width, 1100);
  EXPECT_EQ(w.min_height, 680);
  EXPECT_FALSE(w.decorations);
  EXPECT_FALSE(w.fullscreen);
  EXPECT_EQ(w.background.r, 247);
  EXPECT_EQ(w.background.g, 243);
  EXPECT_EQ(w.background.b, 237);
  EXPECT_EQ(w.background.a, 255);
}

TEST(Config, SecurityPolicyIsTheFixedText) {
  auto c = build_config();
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->csp.size(), 217u);
  // Adjacent literals join with nothing between them, so each piece but the last carries its own
  // trailing space.
  EXPECT_EQ(c->csp,
            "default-src 'self'; connect-src 'self' data: blob: ipc: http://ipc.localhost https: ws: "
            "http://localhost:*; img-src 'self' data: blob: https:; style-src 'self' 'unsafe-inline'; "
            "font-src 'self' data:; script-src 'self'");
}

TEST(Config, UpdaterAndDevelopmentSettings) {
  auto c = build_config();
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->dev_url, "http://localhost:1420/");
  EXPECT_EQ(c->frontend_dist, "../dist");
  // Must stop the test on a wrong count, because `front()` on an empty list is undefined; the
  // endpoint count below guards its index in the same way.
  ASSERT_EQ(c->icons.size(), 5u);
  EXPECT_EQ(c->icons.front(), "icons/32x32.png");
  ASSERT_EQ(c->updater.endpoints.size(), 1u);
  EXPECT_TRUE(c->updater.endpoints[0].starts_with("https://"));
  EXPECT_TRUE(c->updater.endpoints[0].ends_with("/downloads/desktop/update.json"));
  // The address must be complete as it stands, with no brace placeholder left to fill in.
  EXPECT_EQ(c->updater.endpoints[0].find('{'), std::string::npos);
  EXPECT_EQ(c->updater.pubkey.size(), 152u);
  EXPECT_EQ(c->updater.windows_install_mode, "passive");
  EXPECT_FALSE(c->api_host.empty());
  EXPECT_FALSE(c->site_host.empty());
}

TEST(Config, SemVerParsing) {
  // Exactly three numbers are accepted, with no suffix. A leading zero is refused in "02.0.6", but
  // a lone zero is a valid number, as in "0.0.0".
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"2.0.6", true}, {"10.20.30", true}, {"0.0.0", true}, {"2.0", false},   {"2.0.6.1", false},
      {"02.0.6", false}, {"2.0.x", false}, {"", false},      {"2..6", false}, {"2.0.6-beta", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_semver(c.text).has_value(), c.ok) << c.text;
  }
  EXPECT_EQ(parse_semver("10.20.30").value(), (SemVer{10, 20, 30}));
}

// The result is the bare host, without port or path. Other schemes, a user part before "@" and an
// empty host (nothing between "//" and "/v1") give no value.
TEST(Config, UrlHost) {
  EXPECT_EQ(url_host("https://api.example.com/v1").value(), "api.example.com");
  EXPECT_EQ(url_host("http://localhost:1420/").value(), "localhost");
  EXPECT_FALSE(url_host("ftp://example.com/").has_value());
  EXPECT_FALSE(url_host("https://user@example.com/").has_value());
  EXPECT_FALSE(url_host("https:///v1").has_value());
}

}  // namespace
}  // namespace vek_context
