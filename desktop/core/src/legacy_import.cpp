// Bringing the older version's queued work, held tickets and printer across.
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <fmt/core.h>

#include "backup_sql.h"
#include "vek_core/backup.h"
#include "vek_core/legacy.h"

namespace vek_core::legacy {
namespace fs = std::filesystem;
using backup::detail::Stmt;
using json::Json;

namespace {

// Same wording as the busy message in open_old(), so both ways of finding the old program running
// look alike to the user.
constexpr const char* kStillOpen = "The old VEK Desktop is still open. Close it, then try again.";

using Row = std::vector<std::optional<std::string>>;

// Reads every readable row: a required column must hold text, a nullable one
// text or NULL; other rows are skipped. A failure part-way keeps what was read.
std::expected<std::vector<Row>, std::string> read_rows(const OldDb& db, const std::string& sql,
                                                       const std::vector<bool>& nullable) {
  Stmt st;
  // Only a failed prepare is an error, for example when the SELECT names a column that the old
  // table lacks.
  if (st.prepare(db.raw(), sql) != SQLITE_OK) return std::unexpected(std::string(sqlite3_errmsg(db.raw())));
  std::vector<Row> rows;
  while (st.step() == SQLITE_ROW) {
    Row row;
    bool ok = true;
    // The nullable list also sets how many columns are read, so it must have one entry per
    // selected column, in the same order. Callers rely on this when they dereference the required
    // columns without a test.
    for (size_t c = 0; c < nullable.size() && ok; ++c) {
      int type = st.type(static_cast<int>(c));
      if (type == SQLITE_TEXT) {
        row.push_back(st.text(static_cast<int>(c)));
      } else if (type == SQLITE_NULL && nullable[c]) {
        row.push_back(std::nullopt);
      } else {
        // Numbers and blobs end up here even in a nullable column, and the whole row is then left
        // out.
        ok = false;
      }
    }
    if (ok) rows.push_back(std::move(row));
  }
  return rows;
}

// JSON text of the old file; anything that does not read is null (or none).
std::optional<Json> parse(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  // Strict parsing means that a duplicate key or an oversized integer makes the whole text
  // unreadable, not just that member.
  auto parsed = json::parse_strict(*text);
  if (!parsed) return std::nullopt;
  return std::move(*parsed);
}

std::optional<int64_t> as_i64(const Json& v) {
  // is_number_integer() is also true for unsigned values, so they are excluded here and get their
  // own range check below. A float such as 2.0 gives nullopt.
  if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<int64_t>();
  if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX)) {
    return static_cast<int64_t>(v.get<uint64_t>());
  }
  return std::nullopt;
}

const Json* member(const Json& v, const char* key) {
  // Any value may be passed in: null, a list or a scalar simply has no members, so callers need
  // not check the type first.
  if (!v.is_object()) return nullptr;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

std::optional<std::string> str_member(const Json& v, const char* key) {
  const Json* m = member(v, key);
  if (m && m->is_string()) return m->get<std::string>();
  return std::nullopt;
}

// Totals are summed in 128 bits, where adding int64 amounts does not overflow in practice, and are
// clamped once at the end. Two lines of INT64_MAX therefore store INT64_MAX instead of a wrapped
// negative.
int64_t saturate(__int128 v) {
  if (v > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (v < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

Json json_opt(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }

// The old port text as a number 0..65535 (digits, one optional leading "+").
uint16_t port_of(const std::optional<std::string>& text) {
  if (!text) return 9100;
  std::string_view t = *text;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  // At most five digits keeps v at 99999 or less, well inside uint32_t. Leading zeros count
  // towards the length, so "00080" is 80 but "000080" gives the default.
  if (t.empty() || t.size() > 5) return 9100;
  uint32_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 9100;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  // "65535" is accepted, while "70000" has five digits but is out of range and becomes 9100.
  return v > 65535 ? 9100 : static_cast<uint16_t>(v);
}

// Takes and drops the old file's write lock on a separate short-lived
// connection: it fails while the older application holds the database, or
// when the file cannot be written. Nothing is changed.
bool write_lock_free(const fs::path& path) {
  sqlite3* raw = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file is an error and no empty database is made in its
  // place.
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (raw == nullptr) return false;
  bool ok = rc == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(raw, 300);
    // BEGIN IMMEDIATE asks for the write lock at once, where a plain BEGIN would wait until the
    // first write and so prove nothing. It retries for up to 300 ms.
    ok = sqlite3_exec(raw, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // The handle is closed even when opening failed, because SQLite still allocates one in that
  // case.
  sqlite3_close_v2(raw);
  return ok;
}

// State shared by the import steps. The references must outlive it, and the counters in report
// describe uncommitted work until import() has committed.
struct Ctx {
  const OldDb& old;
  db::Connection& conn;
  std::string fallback_business;
  Report report;
};

std::string row_business(const Ctx& ctx, const std::optional<std::string>& b) {
  // A NULL or empty business falls back to the one chosen for the whole import.
  return b && !b->empty() ? *b : ctx.fallback_business;
}

std::string biz_column(const OldDb& old, const char* table) {
  // An old table without the column selects a literal NULL instead. The result keeps the same
  // number of columns, so row positions stay fixed and row_business() supplies the fallback.
  return has_column(old, table, "business_id") ? "business_id" : "NULL";
}

// Inserts one outbox row; true when it was new.
std::expected<bool, std::string> insert_outbox(Ctx& ctx, const std::string& client_ref, const std::string& business,
                                               const char* kind, const std::string& path, const Json& payload,
                                               const std::string& created_at) {
  // OR IGNORE turns a conflict with an existing row into a successful step that changes nothing,
  // so running the import twice adds no second copy.
  Stmt st;
  sqlite3* db = ctx.conn.raw();
  if (st.prepare(db,
                 "INSERT OR IGNORE INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at)\n"
                 "                 VALUES (?1, ?2, ?3, 'POST', ?4, ?5, ?6)") != SQLITE_OK) {
    return std::unexpected(std::string(sqlite3_errmsg(db)));
  }
  st.bind_text(1, client_ref);
  st.bind_text(2, business);
  st.bind_text(3, kind);
  st.bind_text(4, path);
  st.bind_text(5, json::dump_sorted(payload));
  st.bind_text(6, created_at);
  // An ignored row also ends in SQLITE_DONE; any other result is a real failure.
  if (st.step() != SQLITE_DONE) return std::unexpected(std::string(sqlite3_errmsg(db)));
  // Must be read straight after the step, before another statement on this connection changes the
  // count. It is 1 for a new row and 0 for an ignored one.
  return sqlite3_changes(db) == 1;
}

std::expected<void, std::string> record_sale(Ctx& ctx, const Row& row, size_t number, const std::string& business,
                                             const Json& payload) {
  // A missing or unreadable preview becomes null, which has no members, so the sale is still
  // recorded, with no lines and a total of 0.
  const Json preview = parse(row[2]).value_or(Json(nullptr));
  Json lines = Json::array();
  __int128 sum = 0;
  if (const Json* list = member(preview, "lines"); list && list->is_array()) {
    for (const Json& el : *list) {
      // These defaults also serve an element that is not an object: it still becomes a line,
      // "Item" with quantity 1 and total 0.
      int64_t qty = 1;
      int64_t total = 0;
      std::string product_id;
      std::string name = "Item";
      if (el.is_object()) {
        if (const Json* q = member(el, "qty")) qty = as_i64(*q).value_or(1);
        const Json* t = member(el, "total");
        // The second name is tried only when "total" is absent. A "total" that is not an integer
        // counts as 0.
        if (t == nullptr) t = member(el, "total_minor");
        if (t) total = as_i64(*t).value_or(0);
        product_id = str_member(el, "product_id").value_or("");
        name = str_member(el, "name").value_or("Item");
      }
      // Integer division drops the remainder: 1000 for 3 gives a unit price of 333, while the line
      // total stays 1000. A zero or negative quantity uses the total as the unit price, which also
      // avoids dividing by zero.
      const int64_t unit = qty > 0 ? total / qty : total;
      lines.push_back(Json{{"line_total_minor", total},
                           {"name", name},
                           {"product_id", product_id},
                           {"qty", qty},
                           {"unit_price_minor", unit}});
      sum += total;
    }
  }
  // The sum of the lines is only the fallback. An integer total_minor in the preview replaces it,
  // even when the two differ.
  int64_t total_minor = saturate(sum);
  if (const Json* t = member(preview, "total_minor")) {
    if (auto v = as_i64(*t)) total_minor = *v;
  }
  Stmt st;
  sqlite3* db = ctx.conn.raw();
  if (st.prepare(db,
                 "INSERT OR IGNORE INTO sales (client_ref, business_id, provisional_no, money_location_id, "
                 "money_location_label,\n           customer_name, currency, total_minor, tendered_minor, lines_json, "
                 "created_at)\n         VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, NULL, ?9, ?10)") != SQLITE_OK) {
    return std::unexpected(backup::detail::db_error(db));
  }
  st.bind_text(1, *row[0]);
  st.bind_text(2, business);
  // Padded to at least three digits: the seventh queued sale becomes V037-007 and the thousandth
  // V037-1000.
  st.bind_text(3, fmt::format("V037-{:03}", number));
  st.bind_text(4, str_member(payload, "money_location_id").value_or(""));
  st.bind_text(5, "From the old till");
  st.bind_opt_text(6, str_member(payload, "customer_name"));
  st.bind_text(7, str_member(preview, "currency").value_or(""));
  st.bind_int64(8, total_minor);
  st.bind_text(9, json::dump_sorted(lines));
  st.bind_text(10, *row[3]);
  // This failure passes up through import_sales(), and import() returns without committing, so the
  // outbox row just added is not kept on its own.
  if (st.step() != SQLITE_DONE) return std::unexpected(backup::detail::db_error(db));
  return {};
}

std::expected<void, std::string> import_sales(Ctx& ctx, const std::vector<std::pair<std::string, std::string>>& customers) {
  if (!has_table(ctx.old, "pending_sales")) return {};
  const std::string preview = has_column(ctx.old, "pending_sales", "receipt_preview_json") ? "receipt_preview_json" : "NULL";
  const std::string sql = fmt::format(
      "SELECT client_ref, payload_json, {}, created_at, {} FROM pending_sales WHERE status = 'queued' ORDER BY created_at",
      preview, biz_column(ctx.old, "pending_sales"));
  // Only the preview and the business may be NULL. The creation order set by the SQL decides the
  // provisional numbers.
  auto rows = read_rows(ctx.old, sql, {false, false, true, false, true});
  if (!rows) return std::unexpected(rows.error());
  size_t number = 0;
  for (const Row& row : *rows) {
    // Counted before the duplicate check, so sales that are already here use up a number too.
    ++number;
    const std::string& client_ref = *row[0];
    auto payload = parse(row[1]);
    // A JSON null is taken as an empty object. Any other payload that is not an object, or does
    // not parse, stops the whole import so that no queued sale is dropped silently.
    if (payload && payload->is_null()) payload = Json::object();
    if (!payload || !payload->is_object()) return std::unexpected(fmt::format("A queued sale ({}) is unreadable", client_ref));
    (*payload)["client_ref"] = client_ref;
    // A sale may point at a customer who is still queued under a local id. A match clears
    // customer_id and carries the name instead: customer_id "c1" with the pair ("c1", "Ann")
    // becomes null and "Ann". Other ids are left as they are.
    if (auto cid = str_member(*payload, "customer_id")) {
      for (const auto& [local_id, name] : customers) {
        if (local_id == *cid) {
          (*payload)["customer_id"] = nullptr;
          (*payload)["customer_name"] = name;
          break;
        }
      }
    }
    const std::string business = row_business(ctx, row[4]);
    auto inserted = insert_outbox(ctx, client_ref, business, "pos_sale", "/pos/sales", *payload, *row[3]);
    if (!inserted) return std::unexpected(inserted.error());
    // A sale that is already in the outbox is only counted; its sales row is not written again.
    if (!*inserted) {
      ++ctx.report.already_here;
      continue;
    }
    ++ctx.report.sales;
    if (auto ok = record_sale(ctx, row, number, business, *payload); !ok) return ok;
  }
  return {};
}

std::optional<std::string> first_money_location(const OldDb& old) {
  if (!has_table(old, "money_locations")) return std::nullopt;
  Stmt st;
  // rowid order makes the choice repeatable: the row with the lowest rowid is taken.
  if (st.prepare(old.raw(), "SELECT id FROM money_locations ORDER BY rowid LIMIT 1") != SQLITE_OK) return std::nullopt;
  if (st.step() != SQLITE_ROW) return std::nullopt;
  return st.opt_text(0);
}

// Builds the request body and also sets path, since the kind of move decides both.
Json stock_move_payload(const std::string& kind, const Json& payload, const std::optional<std::string>& first_location,
                        std::string& path, const std::string& product_id) {
  int64_t qty = 0;
  // The first key present wins, even when its value is not an integer and so counts as 0. With
  // "quantity" 5 and "qty" 9 the result is 5.
  for (const char* key : {"quantity", "qty", "delta_qty"}) {
    if (const Json* v = member(payload, key)) {
      qty = as_i64(*v).value_or(0);
      break;
    }
  }
  Json location = nullptr;
  // The move's own location comes first, then the old file's first location, and null when there
  // is neither.
  if (auto id = str_member(payload, "money_location_id")) {
    location = *id;
  } else if (first_location) {
    location = *first_location;
  }
  // The note is copied as it stands, whatever its JSON type.
  const Json* note_v = member(payload, "note");
  Json note = note_v ? *note_v : Json(nullptr);
  // A receipt sends a size without a sign, so -4 is sent as 4. Each other kind is an adjustment,
  // where -4 stays -4 in delta_qty.
  if (kind == "receipt") {
    path = fmt::format("/products/{}/stock-receipts", product_id);
    // Negating the smallest int64 would overflow, so that one value becomes the largest int64.
    int64_t magnitude = qty == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                                    : (qty < 0 ? -qty : qty);
    return Json{{"money_location_id", location}, {"note", note}, {"qty", magnitude}};
  }
  path = fmt::format("/products/{}/stock-adjustments", product_id);
  return Json{{"delta_qty", qty},
              {"money_location_id", location},
              {"note", note},
              {"reason", str_member(payload, "reason").value_or("correction")}};
}

std::expected<void, std::string> import_other(Ctx& ctx) {
  const auto first_location = first_money_location(ctx.old);
  // One old queue and how to read it. The {} in sql takes the result of biz_column() and is the
  // last column, and nullable must match the SELECT column by column.
  struct Table {
    const char* name;
    const char* kind;
    const char* sql;
    std::vector<bool> nullable;
  };
  const Table tables[] = {
      {"pending_customers", "customer",
       "SELECT client_ref, name, phone, created_at, {} FROM pending_customers WHERE status = 'queued'",
       {false, false, true, false, true}},
      {"pending_products", "product",
       "SELECT client_ref, payload_json, created_at, {} FROM pending_products WHERE status = 'queued'",
       {false, false, false, true}},
      {"pending_stock_moves", "stock_move",
       "SELECT client_ref, product_id, kind, payload_json, created_at, {} FROM pending_stock_moves WHERE status = "
       "'queued'",
       {false, false, false, false, false, true}},
      {"pending_cash_movements", "cash_movement",
       "SELECT client_ref, shift_id, payload_json, created_at, {} FROM pending_cash_movements WHERE status = 'queued'",
       {false, false, false, false, true}},
  };
  for (const auto& t : tables) {
    if (!has_table(ctx.old, t.name)) continue;
    // fmt::runtime is needed because the format text comes from the table and is not known at
    // compile time.
    auto rows = read_rows(ctx.old, fmt::format(fmt::runtime(t.sql), biz_column(ctx.old, t.name)), t.nullable);
    if (!rows) return std::unexpected(rows.error());
    for (const Row& r : *rows) {
      std::string path;
      Json payload;
      std::string created_at;
      std::optional<std::string> business;
      const std::string kind = t.kind;
      // The row positions in each branch follow the SELECT of that table, so a change to one of
      // those column lists needs the same change here.
      if (kind == "customer") {
        path = "/customers";
        payload = Json{{"name", *r[1]}, {"phone", json_opt(r[2])}};
        created_at = *r[3];
        business = r[4];
      } else if (kind == "product") {
        path = "/products";
        // An unreadable payload becomes JSON null and the row is still queued, whereas
        // import_sales() stops on one.
        payload = parse(r[1]).value_or(Json(nullptr));
        created_at = *r[2];
        business = r[3];
      } else if (kind == "stock_move") {
        // path is passed by reference and filled in by the call.
        payload = stock_move_payload(*r[2], parse(r[3]).value_or(Json(nullptr)), first_location, path, *r[1]);
        created_at = *r[4];
        business = r[5];
      } else {
        // The shift id is part of the path and is not added to the payload.
        path = fmt::format("/pos/shifts/{}/cash-movements", *r[1]);
        payload = parse(r[2]).value_or(Json(nullptr));
        created_at = *r[3];
        business = r[4];
      }
      auto inserted = insert_outbox(ctx, *r[0], row_business(ctx, business), t.kind, path, payload, created_at);
      if (!inserted) return std::unexpected(inserted.error());
      // The conditional yields one of the two counters itself, so the increment lands in the
      // report.
      ++(*inserted ? ctx.report.other_writes : ctx.report.already_here);
    }
  }
  return {};
}

std::expected<void, std::string> import_held(Ctx& ctx) {
  if (!has_table(ctx.old, "held_sales")) return {};
  auto rows = read_rows(ctx.old,
                        fmt::format("SELECT id, label, payload_json, created_at, {} FROM held_sales",
                                    biz_column(ctx.old, "held_sales")),
                        {false, false, false, false, true});
  if (!rows) return std::unexpected(rows.error());
  sqlite3* db = ctx.conn.raw();
  for (const Row& r : *rows) {
    const Json payload = parse(r[2]).value_or(Json(nullptr));
    const Json* list = member(payload, "lines");
    // A ticket whose payload has no list of lines is skipped without an error.
    if (!list || !list->is_array()) continue;
    Json lines = Json::array();
    __int128 total = 0;
    for (const Json& el : *list) {
      const Json* q = member(el, "qty");
      // A missing or non-integer quantity counts as 1, and such a price as 0.
      const int64_t qty = q ? as_i64(*q).value_or(1) : 1;
      const Json* u = member(el, "unit_price_minor");
      const int64_t unit = u ? as_i64(*u).value_or(0) : 0;
      // The cast makes the multiplication run in 128 bits: 250 times 3 adds 750, and large factors
      // do not overflow before saturate() clamps the sum.
      total += static_cast<__int128>(unit) * qty;
      // Only the product and the quantity are kept for a line, and a line without a text
      // product_id is not carried over.
      if (auto pid = str_member(el, "product_id")) lines.push_back(Json{{"product_id", *pid}, {"qty", qty}});
    }
    // With no line left there is nothing to reopen, so the ticket is skipped.
    if (lines.empty()) continue;
    std::optional<std::string> currency;
    const Json::json_pointer first_currency("/lines/0/currency");
    // The path is tested first because [] on a const value requires it to exist. The currency is
    // that of the first line in the old list, and empty text is stored when there is none.
    if (payload.contains(first_currency) && payload[first_currency].is_string()) {
      currency = payload[first_currency].get<std::string>();
    }
    Stmt st;
    if (st.prepare(db,
                   "INSERT OR IGNORE INTO held_sales (id, business_id, label, customer_name, lines_json, total_minor, "
                   "currency, created_at)\n                     VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)") != SQLITE_OK) {
      return std::unexpected(std::string(sqlite3_errmsg(db)));
    }
    // The prefix sets these ids apart, so old id "12" becomes "v037-12". It is the same on each
    // run, which lets OR IGNORE recognise a ticket imported before.
    st.bind_text(1, "v037-" + *r[0]);
    st.bind_text(2, row_business(ctx, r[4]));
    st.bind_text(3, *r[1]);
    st.bind_opt_text(4, str_member(payload, "customer_name"));
    st.bind_text(5, json::dump_sorted(lines));
    st.bind_int64(6, saturate(total));
    st.bind_text(7, currency.value_or(""));
    st.bind_text(8, *r[3]);
    if (st.step() != SQLITE_DONE) return std::unexpected(std::string(sqlite3_errmsg(db)));
    // Adds 1 for a new ticket and 0 for an ignored one; ignored tickets are not added to
    // already_here.
    ctx.report.held += sqlite3_changes(db);
  }
  return {};
}

std::expected<void, std::string> import_printer(Ctx& ctx) {
  auto current = db::get_meta(ctx.conn, "device:printer");
  if (!current) return std::unexpected(current.error().text());
  // A printer already set up on this device is kept and the old settings are not looked at.
  if (current->has_value()) return {};
  auto host = old_meta(ctx.old, "escpos_host");
  // A missing mode compares unequal to "escpos", so it ends here as well.
  if (old_meta(ctx.old, "printer_mode") != "escpos" || !host) return {};
  // The old file supplies the host, port, header, footer and drawer setting; auto_print and paper
  // are fixed values. The drawer is on only for the exact text "1", and a missing header or footer
  // is stored as null.
  Json settings{{"auto_print", true},
                {"footer", json_opt(old_meta(ctx.old, "receipt_footer"))},
                {"header", json_opt(old_meta(ctx.old, "receipt_header"))},
                {"kick_drawer", old_meta(ctx.old, "escpos_kick_drawer") == "1"},
                {"paper", "mm80"},
                {"target", Json{{"host", *host}, {"kind", "network"}, {"port", port_of(old_meta(ctx.old, "escpos_port"))}}}};
  if (auto ok = db::set_meta(ctx.conn, "device:printer", json::dump_sorted(settings)); !ok) {
    return std::unexpected(ok.error().text());
  }
  ctx.report.printer = true;
  return {};
}

}  // namespace

std::expected<Report, std::string> import(const fs::path& path, db::Connection& conn, std::string_view business_id,
                                          std::string_view imported_at, bool rename) {
  Report report;
  {
    auto old = open_old(path);
    if (!old) return std::unexpected(old.error());
    // Checked before anything is written here, so an old program that is still running stops the
    // import with no changes made.
    if (!write_lock_free(path)) return std::unexpected(std::string(kStillOpen));

    // Rows without a business use the one active in the old file, and only when that is unknown
    // the caller's business_id.
    Ctx ctx{*old, conn, old_business(*old).value_or(std::string(business_id)), {}};
    std::vector<std::pair<std::string, std::string>> customers;
    if (has_table(*old, "pending_customers")) {
      // Read apart from import_other(), because import_sales() needs the local ids to swap for
      // names and they are not carried into the outbox.
      auto rows = read_rows(*old, "SELECT local_id, name FROM pending_customers WHERE status = 'queued'", {false, false});
      if (!rows) return std::unexpected(rows.error());
      for (auto& r : *rows) customers.emplace_back(*r[0], *r[1]);
    }
    // All writes share one transaction: each early return below leaves before commit(), so a
    // failed import can be run again from the start.
    auto tx = db::Transaction::begin(conn);
    if (!tx) return std::unexpected(tx.error().message);
    if (auto ok = import_sales(ctx, customers); !ok) return std::unexpected(ok.error());
    if (auto ok = import_other(ctx); !ok) return std::unexpected(ok.error());
    if (auto ok = import_held(ctx); !ok) return std::unexpected(ok.error());
    if (auto ok = import_printer(ctx); !ok) return std::unexpected(ok.error());
    // Written inside the transaction, so the time stamp is stored only together with the imported
    // rows.
    if (auto ok = db::set_meta(conn, "v037_imported_at", std::string(imported_at)); !ok) {
      return std::unexpected(ok.error().text());
    }
    if (auto ok = tx->commit(); !ok) return std::unexpected(ok.error().message);
    // Copied only after the commit, so the returned counts describe stored rows.
    report = ctx.report;
  }  // the old connection closes before the files are renamed

  if (rename) {
    fs::path moved = path;
    // replace_extension() adds the dot itself: "vek.db" becomes "vek.db.migrated".
    moved.replace_extension("db.migrated");
    // The data is already committed here, and the message says so. Another run would find those
    // sales in the outbox and count them as already here.
    if (std::rename(path.c_str(), moved.c_str()) != 0) {
      return std::unexpected(fmt::format("Imported, but couldn't rename the old file: {}", std::strerror(errno)));
    }
    // SQLite looks for these files by the database's name, so they move along with it:
    // "vek.db-wal" becomes "vek.db-wal.migrated".
    for (const char* companion : {"db-wal", "db-shm"}) {
      fs::path from = path;
      from.replace_extension(companion);
      std::error_code ec;
      // Often neither file exists, and that is not an error. The result of renaming them is
      // ignored, since the main file has already moved.
      if (!fs::exists(from, ec)) continue;
      fs::path to = path;
      to.replace_extension(fmt::format("{}.migrated", companion));
      (void)std::rename(from.c_str(), to.c_str());
    }
    // Set only after a rename, so without one renamed_to stays as the Report began.
    report.renamed_to = backup::path_text(moved);
  }
  return report;
}

}  // namespace vek_core::legacy
