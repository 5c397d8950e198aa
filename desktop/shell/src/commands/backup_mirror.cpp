// The commands through which the web pages' writes, cached answers, new ids and
// drained queue reach the local store.
#include <fmt/core.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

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
  // Body and result stay null when the page leaves them out; a null result is not kept as a
  // snapshot.
  Json body;
  Json result;
  bool is_offline = false;
};

// Takes the write as an object or as an array in the order of `kKeys`. ["POST", "/products"] is
// enough: body and result stay null and the offline flag false. Unknown object keys are ignored,
// and `fields` points into `v`, so nothing is copied until the checks on method and path have
// passed.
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

// Cuts the query: "/products?page=2" becomes "/products". Without a '?' `find` gives npos, and the
// whole path is kept.
std::string route_path(std::string_view path) { return std::string(path.substr(0, path.find('?'))); }

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// A leading slash yields an empty first piece: "/products/12" splits into "", "products" and "12",
// so the record id sits at index 2 of a three-piece path. The views point into `path`, which must
// outlive them.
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

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool contains_any(std::string_view s, std::initializer_list<std::string_view> words) {
  for (auto w : words) {
    if (s.find(w) != std::string_view::npos) return true;
  }
  return false;
}

// A field named for a secret: a password, PIN, secret, key or token (its value
// must be text to count, so a flag such as `has_pin` is not one).
bool is_secret_field(std::string_view name) {
  const std::string n = ascii_lower(name);
  // The underscore is part of the suffix test, so "staff_pin" matches but "spin" does not.
  for (std::string_view w : {"password", "passphrase", "secret", "pin"}) {
    if (n == w || ends_with(n, std::string("_") + std::string(w))) return true;
  }
  for (std::string_view w : {"api_key", "apikey", "private_key", "token", "access_token", "refresh_token", "api_token",
                             "guest_token", "share_url"}) {
    if (n == w) return true;
  }
  return false;
}

// A field counts when its name matches and its value is a string. Values under other names are
// searched too, so a secret nested in an object or a list is still found.
bool has_secret_field(const Json& v, int depth = 0) {
  if (depth > 8) return false;
  if (v.is_array()) {
    for (const Json& x : v) {
      if (has_secret_field(x, depth + 1)) return true;
    }
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      if ((is_secret_field(it.key()) && it.value().is_string()) || has_secret_field(it.value(), depth + 1)) return true;
    }
  }
  return false;
}

// The account's own calls and every write that carries a secret (wallet keys,
// the tax keystore, kiosk links and PINs, passwords, API keys and tokens, and
// bearer links: payslip, share, report-share, receipt-share and guest-thread
// links open data to whoever holds them) stay out of the store, and so out of
// the backups and the SQL export, whatever a page hands over. The pages keep
// them off the mirror too; this is the floor.
bool is_private_web_write(std::string_view route, const Json& body, const Json& result) {
  const std::string p = ascii_lower(route);
  for (std::string_view prefix : {"/auth", "/payroll/payout-providers", "/efris/key", "/hr/kiosks", "/share-links",
                                  "/accounting/report-shares", "/external-threads"}) {
    // A prefix must end at a segment border: "/hr/kiosks/7" matches "/hr/kiosks", but
    // "/hr/kiosks-old" does not. "/auth" is the exception and takes in every route that begins
    // with it.
    if (starts_with(p, prefix) && (p.size() == prefix.size() || p[prefix.size()] == '/' || prefix == "/auth")) return true;
  }
  // The pieces are views into `p`, the lower-cased copy, which has to stay alive and unchanged
  // while they are used.
  const auto segs = segments(p);
  if (segs.size() >= 4 && segs[1] == "issued-receipts" && segs[3] == "share") return true;
  for (auto seg : segs) {
    // These words match anywhere within a segment, so "reset-password" is caught; "pin" must stand
    // alone or follow a dash, which lets "shipping" through.
    if (contains_any(seg, {"password", "passphrase", "secret", "api-key", "apikey", "api_key", "keystore", "token"})) return true;
    if (seg == "pin" || ends_with(seg, "-pin")) return true;
    if (seg == "payslip-links" || seg == "payslip-link") return true;
  }
  return has_secret_field(body) || has_secret_field(result);
}

// Older builds kept secret-bearing writes as "mutation:{method}:{path}" snapshots;
// the first mirror call of a run into a store and business drops any such
// snapshot, so the next backup no longer carries it.
void sweep_private_snapshots(const vek_core::db::SharedDb& store, vek_core::db::Connection& conn,
                             const std::string& business) {
  // Weak, so a store closed at sign-out and another opened at its address is swept anew.
  static std::mutex mutex;
  static std::vector<std::pair<std::weak_ptr<vek_core::db::SharedConnection>, std::string>> swept;
  {
    // This lock guards only the list of swept stores. The snapshot work below runs under the
    // connection lock that the caller already holds.
    std::lock_guard lock(mutex);
    std::erase_if(swept, [](const auto& e) { return e.first.expired(); });
    for (const auto& [seen, id] : swept) {
      if (id == business && seen.lock() == store) return;
    }
    swept.emplace_back(store, business);
  }
  auto all = catalog::snapshots(conn, business);
  if (!all) return;
  for (const auto& [path, value] : *all) {
    std::string_view route = path;
    if (starts_with(route, "mutation:")) {
      route.remove_prefix(std::string_view("mutation:").size());
      // For "mutation:POST:/hr/kiosks/7" the prefix is gone by now, and cutting after the next
      // colon leaves "/hr/kiosks/7". With no colon, npos + 1 wraps to 0 and the text stays whole.
      route = route.substr(std::min(route.size(), route.find(':') + 1));
    }
    // Snapshots cached under a plain path are tested as well, with the path as their route. The
    // request body isn't part of the snapshot, so null stands in for it and the stored value is
    // what gets searched.
    if (is_private_web_write(route_path(route), Json(), value)) (void)catalog::remove_snapshot(conn, business, path);
  }
}

// The session and its business, when both are there.
struct Target {
  std::shared_ptr<state::AppState> state;
  // Held by value: its shared handle keeps the store open until the command is done, even if the
  // session ends meanwhile.
  state::Live live;
  std::string business;
};

std::optional<Target> target_of(AppHandle& app) {
  auto state = app.state();
  if (!state) return std::nullopt;
  auto live = state->live();
  if (!live || !live->business) return std::nullopt;
  // The id is copied out before `live` is moved from in the next line.
  std::string business = live->business->id;
  return Target{state, std::move(*live), std::move(business)};
}

// Applies one routed write. True when it went to the product or customer mirror.
vek_core::db::Result<bool> apply_mutation(vek_core::db::Connection& conn, const std::string& business,
                                          const WebMutationIn& m, const std::string& now) {
  // Routing and the snapshot key both use the path without its query, so writes that differ only
  // in the query share one snapshot per method.
  const std::string p = route_path(m.path);
  const std::string method = ascii_upper(m.method);
  const auto segs = segments(p);
  // Longer routes such as "/products/12/stock" count as product paths too, while a customer path
  // must have exactly three pieces. The category and unit lists are left out because their third
  // piece is not a product id.
  const bool product_path = starts_with(p, "/products/") && !starts_with(p, "/products/categories") &&
                            !starts_with(p, "/products/units") && segs.size() >= 3 && !segs[2].empty();
  const bool customer_path =
      starts_with(p, "/customers/") && p != "/customers/credit" && segs.size() == 3 && !segs[2].empty();
  const bool offline = m.is_offline;
  auto mirrored = [](vek_core::db::Result<void> r) -> vek_core::db::Result<bool> {
    if (!r) return std::unexpected(r.error());
    return true;
  };

  // A create has no id in its path, so the record, id included, comes from the answer and not from
  // the request body.
  if (p == "/products" && method == "POST") return mirrored(catalog::upsert_product_local(conn, business, m.result, offline, now));
  if (p == "/customers" && method == "POST") {
    return mirrored(catalog::upsert_customer_local(conn, business, m.result, offline, now));
  }
  // Must come before the upsert below: a delete whose answer carries the record would otherwise
  // write the product back. Only the three-piece path deletes the product; a DELETE on a deeper
  // route goes on to the next test.
  if (product_path && segs.size() == 3 && method == "DELETE") {
    return mirrored(catalog::delete_product_local(conn, business, segs[2], offline, now));
  }
  // The method doesn't matter here: a deeper product route whose answer is an object with an "id"
  // refreshes the mirrored row from it. An answer without one falls through and is kept as a
  // snapshot.
  if (product_path && m.result.is_object() && m.result.contains("id")) {
    return mirrored(catalog::upsert_product_local(conn, business, m.result, offline, now));
  }
  // Tested before the customer upsert for the same reason as with products: a delete may answer
  // with an object.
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
  // False tells the caller that no product or customer row was touched, so it neither raises the
  // catalogue version nor announces.
  return false;
}

CommandResult local_apply_mutation(AppHandle& app, const Args& args) {
  auto event = args.value("event");
  if (!event) return std::unexpected(event.error());
  auto mutation = read_mutation(*event);
  if (!mutation) return std::unexpected(args.invalid("event", mutation.error()));
  // Checked before any store work begins. The page gets the same null answer as for a write that
  // was kept.
  if (is_private_web_write(route_path(mutation->path), mutation->body, mutation->result)) return null_result();
  auto done = blocking(app, [m = std::move(*mutation)](AppHandle& app) -> CommandResult {
    auto t = target_of(app);
    // Without a session and a business there is nowhere to write; the page still gets null, not an
    // error.
    if (!t) return false;
    const std::string now = vek_core::now_utc();
    vek_core::db::Result<bool> mirrored;
    {
      auto conn = t->live.db->lock();
      // The sweep shares the write's lock, so it is over before this write can add a snapshot of
      // its own.
      sweep_private_snapshots(t->live.db, *conn, t->business);
      mirrored = apply_mutation(*conn, t->business, m, now);
    }
    if (!mirrored) return std::unexpected(mirrored.error().text());
    // The connection lock is released by now. A write kept only as a snapshot leaves catalogue
    // tokens valid, but it changed the store, so the backup is woken either way.
    if (*mirrored) t->state->catalog_versions().bump_all();
    t->state->kick_backup();
    return *mirrored;
  });
  if (!done) return done;
  // `get<bool>` relies on the work above answering with a boolean on each successful path; a null
  // from there would throw here.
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
    // The route without its query decides how the answer is treated, while the snapshot keeps the
    // full path as its key: "/products?page=2" is stored under that text and still fills the
    // product mirror.
    const std::string p = route_path(path);
    if (p.empty() || is_private_web_write(p, Json(), data)) return false;
    const std::string now = vek_core::now_utc();
    bool mirrored = false;
    {
      auto conn = t->live.db->lock();
      sweep_private_snapshots(t->live.db, *conn, t->business);
      // Unlike the rows below, a snapshot that can't be stored fails the command, and the list is
      // then not mirrored.
      if (auto stored = catalog::upsert_snapshot(*conn, t->business, path, data, now); !stored) {
        return std::unexpected(stored.error().text());
      }
      const bool products = p == "/products";
      if ((products || p == "/customers") && data.is_array()) {
        for (const Json& item : data) {
          const Json* id = item.is_object() && item.contains("id") ? &item["id"] : nullptr;
          // An id that begins with "local-" marks the row as a local one: "local-7" passes true,
          // "7" or a missing id passes false.
          const bool local = id && id->is_string() && starts_with(id->get_ref<const std::string&>(), "local-");
          // A record that does not write is skipped; the rest of the list still goes in.
          if (products) {
            (void)catalog::upsert_product_local(*conn, t->business, item, local, now);
          } else {
            (void)catalog::upsert_customer_local(*conn, t->business, item, local, now);
          }
        }
        // Set once the list has been walked, an empty list included.
        mirrored = true;
      }
    }
    if (mirrored) t->state->catalog_versions().bump_all();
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
    // With no session or business the command still succeeds, so the announcement after the work
    // is made in that case too.
    auto t = target_of(app);
    if (!t) return null_result();
    vek_core::db::Result<void> remapped;
    {
      auto conn = t->live.db->lock();
      remapped = catalog::remap_provisional_id(*conn, t->business, old_id, new_id, entity, vek_core::now_utc());
    }
    if (!remapped) return std::unexpected(remapped.error().text());
    // Reached only when the remap succeeded. The version is raised before the threads are woken
    // and before the announcement, so a page that reloads on it compares against the new version.
    t->state->catalog_versions().bump_all();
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
    // A failed clearing returns before either wake-up. Both are sent after the connection lock is
    // released, so the woken threads don't have to wait for this command to let go of it.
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
