/*
 * Numbers catalogue changes so that the holder of an earlier token can learn which rows changed
 * since, or that it must reload the whole list. Each bump appends a numbered step under the mutex,
 * and `changed_since` merges the steps newer than the token's version. The random run id in each
 * token makes tokens from another instance fail the prefix check.
 */
#include "vek_desktop_lib/catalog_version.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "vek_core/random.h"

namespace vek_desktop_lib {

namespace {

// Enough steps for the sales between two reloads; an older version takes the whole list.
constexpr size_t kKeptSteps = 64;

}  // namespace

CatalogVersions::CatalogVersions() : run_(vek_core::random::uuid_v4()) {}

std::string CatalogVersions::token_at(uint64_t version, std::string_view business_id) const {
  return fmt::format("{}:{}:{}", run_, version, business_id);
}

std::string CatalogVersions::token(std::string_view business_id) const {
  std::lock_guard lock(mutex_);
  return token_at(version_, business_id);
}

void CatalogVersions::bump_all() {
  std::lock_guard lock(mutex_);
  // A step without ids means any row may have changed, so a token older than it gets the whole
  // list.
  steps_.push_back({++version_, std::nullopt});
  if (steps_.size() > kKeptSteps) steps_.pop_front();
}

void CatalogVersions::bump_rows(std::vector<std::string> ids) {
  std::lock_guard lock(mutex_);
  steps_.push_back({++version_, std::move(ids)});
  if (steps_.size() > kKeptSteps) steps_.pop_front();
}

std::optional<std::vector<std::string>> CatalogVersions::changed_since(std::string_view token,
                                                                       std::string_view business_id) const {
  // "{run}:{version}:{business}"; the business id may hold colons of its own.
  std::string_view prefix = std::string_view(run_);
  if (token.size() <= prefix.size() || token.substr(0, prefix.size()) != prefix || token[prefix.size()] != ':') {
    return std::nullopt;
  }
  std::string_view rest = token.substr(prefix.size() + 1);
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos || rest.substr(colon + 1) != business_id) return std::nullopt;
  uint64_t seen = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + colon, seen);
  // The number must fill the text up to the colon: "12x" and an empty version are both refused.
  if (ec != std::errc() || end != rest.data() + colon) return std::nullopt;

  std::lock_guard lock(mutex_);
  if (seen > version_) return std::nullopt;
  if (seen == version_) return std::vector<std::string>{};
  // Every step after `seen` must still be kept.
  if (steps_.empty() || steps_.front().version > seen + 1) return std::nullopt;
  std::vector<std::string> ids;
  for (const Step& step : steps_) {
    if (step.version <= seen) continue;
    if (!step.ids) return std::nullopt;
    ids.insert(ids.end(), step.ids->begin(), step.ids->end());
  }
  // `std::unique` removes only neighbours, so sorting first is what leaves a row changed in two
  // steps listed once.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

}  // namespace vek_desktop_lib
