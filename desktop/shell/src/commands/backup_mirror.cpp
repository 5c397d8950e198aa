// The commands through which the web pages' writes, cached answers, new ids and
// drained queue reach the local store.
#include <fmt/core.h>

#include "backup_commands_internal.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_desktop_lib/session_view.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::commands {
namespace {

using vek_core::json::Json;
namespace catalog = vek_core::catalog;

// One write the pages made or queued, with its answer.
struct WebMutationIn {
  std::string method;
  std::string path;
  Json body;
  Json result;
  bool is_offline = false;
};

std::expected<WebMutationIn, std::string> read_mutation(const Json& v) {
  static constexpr const char* kKeys[] = {"method", "path", "body", "result", "isOffline"};
  const Json* fields[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  if (v.is_array()) {
    if (v.size() < 2 || v.size() > 5) {
      return std::unexpected(fmt::format("invalid length {}, expected struct WebMutationIn with 5 elements", v.size()));
    }
    for (size_t i = 0; i < v.size(); ++i) fields[i] = &v[i];
  } else if (v.is_object()) {
    for (size_t i = 0; i < 5; ++i) {
      auto it = v.find(kKeys[i]);
      if (it != v.end()) fields[i] = &*it;
    }
  } else {
    return std::unexpected(fmt::format("invalid type: {}, expected struct WebMutationIn", vek_core::json::type_name(v)));
  }
  WebMutationIn m;
  for (size_t i = 0; i < 2; ++i) {
    if (fields[i] == nullptr) return std::unexpected(fmt::format("missing field `{}`", kKeys[i]));
    if (!fields[i]->is_string()) {
      return std::unexpected(
          fmt::format("invalid type: {}, expected a string for `{}`", vek_core::json::type_name(*fields[i]), kKeys[i]));
    }
  }
  m.method = fields[0]->get<std::string>();
  m.path = fields[1]->get<std::string>();
  if (fields[2]) m.body = *fields[2];
  if (fields[3]) m.result = *fields[3];
  if (fields[4]) {
    if (!fields[4]->is_boolean()) {
      return std::unexpected(
          fmt::format("invalid type: {}, expected a boolean for `isOffline`", vek_core::json::type_name(*fields[4])));
    }
    m.is_offline = fields[4]->get<bool>();
  }
  return m;
}

std::string route_path(std::string_view path) { return std::string(path.substr(0, path.find('?'))); }

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    out.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return out;
    start = slash + 1;
  }
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The session and its business, when both are there.
struct Target {
  std::shared_ptr<state::AppState> state;
  state::Live live;
  std::string business;
};

std::optional<Target> target_of(AppHandle& app) {
  auto state = app.state();
  if (!state) return std::nullopt;
  auto live = state->live();
  if (!live || !live->business) return std::nullopt;
  std::string business = live->business->id;
  return Target{state, std::move(*live), std::move(business)};
}

// Applies one routed write. True when it went to the product or customer mirror.
vek_core::db::Result<bool> apply_mutation(vek_core::db::Connection& conn, const std::string& business,
                                          const WebMutationIn& m, const std::string& now) {
  const std::string p = route_path(m.path);
  const std::string method = ascii_upper(m.method);
  const auto segs = segments(p);
  const bool product_path = starts_with(p, "/products/") && !starts_with(p, "/products/categories") &&
                            !starts_with(p, "/products/units") && segs.size() >= 3 && !segs[2].empty();
  const bool customer_path =
      starts_with(p, "/customers/") && p != "/customers/credit" && segs.size() == 3 && !segs[2].empty();
  const bool offline = m.is_offline;
  auto mirrored = [](vek_core::db::Result<void> r) -> vek_core::db::Result<bool> {
    if (!r) return std::unexpected(r.error());
    return true;
  };

  if (p == "/products" && method == "POST") return mirrored(catalog::upsert_product_local(conn, business, m.result, offline, now));
  if (p == "/customers" && method == "POST") {
    return mirrored(catalog::upsert_customer_local(conn, business, m.result, offline, now));
  }
  if (product_path && segs.size() == 3 && method == "DELETE") {
    return mirrored(catalog::delete_product_local(conn, business, segs[2], offline, now));
  }
  if (product_path && m.result.is_object() && m.result.contains("id")) {
    return mirrored(catalog::upsert_product_local(conn, business, m.result, offline, now));
  }
  if (customer_path && method == "DELETE") {
    return mirrored(catalog::delete_customer_local(conn, business, segs[2], offline, now));
  }
  if (customer_path && m.result.is_object()) {
    return mirrored(catalog::upsert_customer_local(conn, business, m.result, offline, now));
  }
  // Any other write keeps its answer as a cached snapshot; a failed store is not the page's problem.
  if (!m.result.is_null()) {
    (void)catalog::upsert_snapshot(conn, business, fmt::format("mutation:{}:{}", method, p), m.result, now);
  }
  return false;
}

CommandResult local_apply_mutation(AppHandle& app, const Args& args) {
  auto event = args.value("event");
  if (!event) return std::unexpected(event.error());
  auto mutation = read_mutation(*event);
  if (!mutation) return std::unexpected(args.invalid("event", mutation.error()));
  auto done = blocking(app, [m = std::move(*mutation)](AppHandle& app) -> CommandResult {
    auto t = target_of(app);
    if (!t) return false;
    const std::string now = vek_core::now_utc();
    vek_core::db::Result<bool> mirrored;
    {
      auto conn = t->live.db->lock();
      mirrored = apply_mutation(*conn, t->business, m, now);
    }
    if (!mirrored) return std::unexpected(mirrored.error().text());
    t->state->kick_backup();
    return *mirrored;
  });
  if (!done) return done;
  if (done->get<bool>()) session_view::announce(app);
  return null_result();
}

CommandResult local_cache_snapshot(AppHandle& app, const Args& args) {
  auto path = args.text("path");
  if (!path) return std::unexpected(path.error());
  auto data = args.value("data");
  if (!data) return std::unexpected(data.error());
  auto done = blocking(app, [path = *path, data = std::move(*data)](AppHandle& app) -> CommandResult {
    auto t = target_of(app);
    if (!t) return false;
    const std::string p = route_path(path);
    if (p.empty() || p == "/auth/me") return false;
    const std::string now = vek_core::now_utc();
    bool mirrored = false;
    {
      auto conn = t->live.db->lock();
      if (auto stored = catalog::upsert_snapshot(*conn, t->business, path, data, now); !stored) {
        return std::unexpected(stored.error().text());
      }
      const bool products = p == "/products";
      if ((products || p == "/customers") && data.is_array()) {
        for (const Json& item : data) {
          const Json* id = item.is_object() && item.contains("id") ? &item["id"] : nullptr;
          const bool local = id && id->is_string() && starts_with(id->get_ref<const std::string&>(), "local-");
          // A record that does not write is skipped; the rest of the list still goes in.
          if (products) {
            (void)catalog::upsert_product_local(*conn, t->business, item, local, now);
          } else {
            (void)catalog::upsert_customer_local(*conn, t->business, item, local, now);
          }
        }
        mirrored = true;
      }
    }
    t->state->kick_backup();
    return mirrored;
  });
  if (!done) return done;
  if (done->get<bool>()) session_view::announce(app);
  return null_result();
}

CommandResult local_remap_id(AppHandle& app, const Args& args) {
  auto old_id = args.text("oldId");
  if (!old_id) return std::unexpected(old_id.error());
  auto new_id = args.text("newId");
  if (!new_id) return std::unexpected(new_id.error());
  std::optional<Json> entity = args.opt_value("entity");
  auto done = blocking(app, [old_id = *old_id, new_id = *new_id, entity](AppHandle& app) -> CommandResult {
    auto t = target_of(app);
    if (!t) return null_result();
    vek_core::db::Result<void> remapped;
    {
      auto conn = t->live.db->lock();
      remapped = catalog::remap_provisional_id(*conn, t->business, old_id, new_id, entity, vek_core::now_utc());
    }
    if (!remapped) return std::unexpected(remapped.error().text());
    t->state->kick_backup();
    t->state->kick_sync();
    return null_result();
  });
  if (done) session_view::announce(app);
  return done;
}

CommandResult local_queue_drained(AppHandle& app, const Args&) {
  return blocking(app, [](AppHandle& app) -> CommandResult {
    auto t = target_of(app);
    if (!t) return null_result();
    vek_core::db::Result<void> cleared;
    {
      auto conn = t->live.db->lock();
      cleared = catalog::clear_synced_overrides(*conn, t->business);
    }
    if (!cleared) return std::unexpected(cleared.error().text());
    t->state->kick_backup();
    t->state->kick_sync();
    return null_result();
  });
}

}  // namespace

void register_backup_mirror_commands(CommandTable& table) {
  table.add("local_apply_mutation", local_apply_mutation);
  table.add("local_cache_snapshot", local_cache_snapshot);
  table.add("local_remap_id", local_remap_id);
  table.add("local_queue_drained", local_queue_drained);
}

}  // namespace vek_desktop_lib::commands
