/*
 * Checks the session and then its business on a blocking worker; the first failure returns its own
 * error, and `work` and the database lock are not reached.
 */
#include "business_work.h"

namespace vek_desktop_lib::commands {

CommandResult business_command(AppHandle& app, BusinessWork work) {
  return blocking(app, [work = std::move(work)](AppHandle& a) -> CommandResult {
    auto live = require_session(a);
    if (!live) return std::unexpected(live.error());
    auto business = require_business(*live);
    if (!business) return std::unexpected(business.error());
    std::string business_id = business->id;
    return with_db(*live, [&](vek_core::db::Connection& conn) { return work(conn, business_id); });
  });
}

}  // namespace vek_desktop_lib::commands
