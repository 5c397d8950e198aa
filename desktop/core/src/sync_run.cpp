#include "vek_core/sync_run.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include <spdlog/spdlog.h>

namespace vek_core::sync {

namespace {

constexpr int64_t kRoundingMaxAge = 600;

// Digits with an optional leading "+", as the check time is stored.
std::optional<uint64_t> unsigned_text(const std::string& text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 20) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t d = uint64_t(c - '0');
    if (value > (std::numeric_limits<uint64_t>::max() - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

int64_t checked_age(const db::SharedDb& db, int64_t now) {
  auto conn = lock(db);
  auto stored = db::get_meta(*conn, "cash_rounding_checked");
  if (!stored || !*stored) return now;
  auto at = unsigned_text(**stored);
  if (!at) return now;
  if (*at >= uint64_t(now)) return 0;
  return now - int64_t(*at);
}

}  // namespace

db::SharedConnection::Guard lock(const db::SharedDb& db) VEK_NO_THREAD_SAFETY_ANALYSIS {
  return db->lock();
}

void refresh_cash_rounding(const db::SharedDb& db, api::Api& api) {
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  int64_t now = std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count());
  refresh_cash_rounding_at(db, api, now);
}

void refresh_cash_rounding_at(const db::SharedDb& db, api::Api& api, int64_t now_secs) {
  if (checked_age(db, now_secs) < kRoundingMaxAge) return;
  auto answer = api.send_keyed("GET", "/pos/workspace", std::nullopt, std::nullopt);
  if (!answer) return;  // asked again by the next run
  int64_t step = 0;
  if (answer->is_object()) {
    auto it = answer->find("cash_rounding_minor");
    if (it != answer->end() && it->is_number_integer()) {
      if (!it->is_number_unsigned() || it->get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max())) {
        step = it->get<int64_t>();
      }
    }
  }
  auto conn = lock(db);
  for (const auto& [key, value] : {std::pair{"cash_rounding_minor", step}, std::pair{"cash_rounding_checked", now_secs}}) {
    if (auto stored = db::set_meta(*conn, key, std::to_string(value)); !stored) {
      spdlog::warn("cash rounding: couldn't record {}: {}", key, stored.error().text());
    }
  }
}

}  // namespace vek_core::sync
