#include "vek_core/catalog.h"

namespace vek_core::catalog {

std::expected<Snapshot, api::ApiError> fetch(api::Api& api) {
  Snapshot snap;
  auto products = api.send_keyed_list("GET", "/products", std::nullopt, std::nullopt);
  if (!products) return std::unexpected(products.error());
  snap.products = std::move(*products);

  auto balances = api.send_keyed("GET", "/businesses/balances", std::nullopt, std::nullopt);
  if (!balances) return std::unexpected(balances.error());
  if (balances->is_object()) {
    auto list = balances->find("locations");
    if (list != balances->end() && list->is_array()) snap.locations.assign(list->begin(), list->end());
  }

  // Customers are a nicety for the till: a refusal (an account without the
  // right, say) must not stop the pull.
  auto customers = api.send_keyed("GET", "/customers", std::nullopt, std::nullopt);
  if (customers && customers->is_array()) snap.customers.assign(customers->begin(), customers->end());
  return snap;
}

}  // namespace vek_core::catalog
