/*
 * Checks that `app_paths` names the data, config and cache folders after the identifier, and
 * refuses identifiers that are empty, are dot names or contain a slash.
 */
#include "vek_platform/paths.h"

#include <gtest/gtest.h>

namespace vek_platform {
namespace {

TEST(Paths, FoldersAreNamedAfterTheIdentifier) {
  auto p = app_paths("com.example.app");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->data.filename(), "com.example.app");
  EXPECT_EQ(p->config.filename(), "com.example.app");
  EXPECT_EQ(p->cache.filename(), "com.example.app");
  EXPECT_EQ(p->log, p->data / "logs");
  EXPECT_TRUE(p->data.is_absolute());

  for (const char* bad : {"", ".", "..", "a/b", "../x"}) EXPECT_FALSE(app_paths(bad).has_value()) << bad;
}

}  // namespace
}  // namespace vek_platform
