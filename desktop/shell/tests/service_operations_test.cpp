// The operations the framework and the services answer, against the permission
// table that admits them: one list of names, so none is answered that no window
// could reach for a misspelling.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "vek_context/permissions.h"
#include "vek_platform/app.h"
#include "vek_platform/http_transport.h"

namespace {

std::set<std::string_view> granted() {
  std::set<std::string_view> out;
  for (const vek_context::Grant& g : vek_context::grant_table()) out.insert(g.operation);
  return out;
}

TEST(ServiceOperations, EveryAnsweredOperationIsInThePermissionTable) {
  std::set<std::string_view> table = granted();
  std::set<std::string_view> seen;
  for (std::string_view op : vek_platform::builtin_operations()) {
    EXPECT_TRUE(table.contains(op)) << op;
    EXPECT_TRUE(seen.insert(op).second) << "listed twice: " << op;
  }
  for (std::string_view op : vek_platform::HttpTransport::operations()) {
    EXPECT_TRUE(table.contains(op)) << op;
    EXPECT_TRUE(seen.insert(op).second) << "listed twice: " << op;
  }
}

TEST(ServiceOperations, TheTransportAnswersEveryHttpGrantAndOnlyFetchCarriesAUrl) {
  std::set<std::string_view> http_grants;
  for (const vek_context::Grant& g : vek_context::grant_table()) {
    if (g.operation.starts_with("http:")) http_grants.insert(g.operation);
  }
  auto ops = vek_platform::HttpTransport::operations();
  EXPECT_EQ(std::set<std::string_view>(ops.begin(), ops.end()), http_grants);
  for (std::string_view op : ops) EXPECT_EQ(vek_context::carries_url(op), op == "http:fetch") << op;
}

}  // namespace
