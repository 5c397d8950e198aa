// The version of the product list the interface holds.
#include "vek_desktop_lib/catalog_version.h"

#include <gtest/gtest.h>

namespace {

using vek_desktop_lib::CatalogVersions;
using Ids = std::optional<std::vector<std::string>>;

TEST(CatalogVersions, ChangedSinceGathersTheRowsOfEveryStepOrAsksForTheList) {
  CatalogVersions versions;
  std::string v0 = versions.token("b1");
  EXPECT_EQ(versions.changed_since(v0, "b1"), Ids(std::vector<std::string>{}));
  versions.bump_rows({"soap", "pen"});
  versions.bump_rows({"soap"});
  std::string v2 = versions.token("b1");
  EXPECT_NE(v2, v0);
  EXPECT_EQ(versions.changed_since(v0, "b1"), Ids(std::vector<std::string>{"pen", "soap"}));
  EXPECT_EQ(versions.changed_since(v0, "b2"), std::nullopt);
  versions.bump_all();
  EXPECT_EQ(versions.changed_since(v2, "b1"), std::nullopt);
  std::string v3 = versions.token("b1");
  // More sales than are kept between two reloads: the whole list.
  for (int i = 0; i < 100; ++i) versions.bump_rows({"soap"});
  EXPECT_EQ(versions.changed_since(v3, "b1"), std::nullopt);
  std::string late = versions.token("b1");
  versions.bump_rows({"pen"});
  EXPECT_EQ(versions.changed_since(late, "b1"), Ids(std::vector<std::string>{"pen"}));
  // A version from the future or another run is never taken.
  CatalogVersions other;
  EXPECT_EQ(other.changed_since(late, "b1"), std::nullopt);
}

}  // namespace
