#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/catalog.h"

// The version of the local product list that the interface holds, so that a
// reload after a sale or a sync run moves only what changed. Every writer of
// the products table bumps it after its write: a change of known rows (a
// sale's stock) records their ids; any other change means the whole list.
namespace vek_desktop_lib {

class CatalogVersions {
 public:
  CatalogVersions();
  CatalogVersions(const CatalogVersions&) = delete;
  CatalogVersions& operator=(const CatalogVersions&) = delete;

  // The version now, as the interface keeps it: tied to this run of the
  // application and to the business, so another run's or business's version
  // never matches.
  std::string token(std::string_view business_id) const;

  // Anything may have changed: the next reader takes the whole list.
  void bump_all();
  // Only these products' rows changed.
  void bump_rows(std::vector<std::string> ids);

  // What changed since the interface's `token`: the ids of the changed rows
  // (none changed: empty), or none when only the whole list will do.
  std::optional<std::vector<std::string>> changed_since(std::string_view token, std::string_view business_id) const;

 private:
  struct Step {
    uint64_t version;
    std::optional<std::vector<std::string>> ids;  // none: the whole list
  };
  std::string token_at(uint64_t version, std::string_view business_id) const;

  mutable std::mutex mutex_;
  std::string run_;
  uint64_t version_ = 0;
  std::deque<Step> steps_;
};

}  // namespace vek_desktop_lib
