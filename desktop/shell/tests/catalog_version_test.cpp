// The version of the product list the interface holds.
#include "vek_desktop_lib/catalog_version.h"

#include <gtest/gtest.h>

namespace {

using vek_core::catalog::Product;
using vek_desktop_lib::CatalogVersions;
using Ids = std::optional<std::vector<std::string>>;

Product product(std::string id, int64_t qty = 0) {
  Product p;
  p.id = std::move(id);
  p.name = p.id;
  p.currency = "UGX";
  p.available_qty = qty;
  return p;
}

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

TEST(CatalogVersions, ChangedRowsBetweenTwoReads) {
  struct Case {
    const char* name;
    std::vector<Product> before, after;
    Ids want;
  };
  const Case cases[] = {
      {"same", {product("a"), product("b", 2)}, {product("a"), product("b", 2)}, std::vector<std::string>{}},
      {"stock moved", {product("a", 5), product("b", 2)}, {product("a", 4), product("b", 2)}, std::vector<std::string>{"a"}},
      {"a product added", {product("a")}, {product("a"), product("b")}, std::nullopt},
      {"the order changed", {product("a"), product("b")}, {product("b"), product("a")}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(vek_desktop_lib::changed_rows(c.before, c.after), c.want) << c.name;
}

}  // namespace
