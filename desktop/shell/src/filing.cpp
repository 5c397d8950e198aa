// Filing settings storage, the filing view, recent saves and save_and_record.
#include "vek_desktop_lib/filing.h"

#include <mutex>

#include <fmt/core.h>

#include "vek_core/core.h"
#include "vek_core/db.h"
#include "filing_io.h"

namespace vek_desktop_lib::filing {
namespace fs = std::filesystem;
namespace core = vek_core::filing;
namespace db = vek_core::db;
using vek_core::json::OrderedJson;

namespace {

// The settings have two homes: this database key and the file named below, in the data folder.
constexpr std::string_view kSettingsKey = "device:filing";
constexpr std::string_view kRecentKey = "device:recent_saves";
constexpr size_t kRecentMax = 30;
constexpr std::string_view kSettingsFile = "filing.json";

// Guards the pointer only; calls on the shell itself are made after the lock is released.
std::mutex g_shell_mutex;
std::shared_ptr<SystemShell> g_shell;

// Damaged text gives no value instead of an error, so `read_settings` can move on to its next
// source.
std::optional<FilingSettings> parse_settings(std::string_view text) {
  auto s = vek_core::json::read_text<FilingSettings>(text, core::read_filing_settings);
  return s ? std::optional<FilingSettings>(std::move(*s)) : std::nullopt;
}

// The stored list under an already-held lock; missing or damaged reads as empty.
std::vector<SavedEntry> load_recent(db::Connection& conn) {
  // A failed read, no entry and damaged text all end as an empty list, so the next `push_recent`
  // starts the list afresh.
  auto stored = db::get_meta(conn, kRecentKey);
  if (!stored || !*stored) return {};
  auto list = vek_core::json::read_text<std::vector<SavedEntry>>(**stored, core::read_saved_entries);
  return list ? std::move(*list) : std::vector<SavedEntry>{};
}

std::optional<std::string> business_name(const std::optional<state::Live>& live) {
  if (!live || !live->business) return std::nullopt;
  return live->business->name;
}

}  // namespace

// Setting null makes the next `system_shell` call build the Linux one again.
void set_system_shell(std::shared_ptr<SystemShell> shell) {
  std::lock_guard lock(g_shell_mutex);
  g_shell = std::move(shell);
}

// Built on first use, under the lock, so two threads can't each make one. The returned pointer
// shares ownership, so a caller's shell survives a later swap.
std::shared_ptr<SystemShell> system_shell() {
  std::lock_guard lock(g_shell_mutex);
  if (!g_shell) g_shell = linux_system_shell();
  return g_shell;
}

OrderedJson to_json(const FilingView& view) {
  OrderedJson j = OrderedJson::object();
  j["settings"] = core::to_json(view.settings);
  j["resolved_root"] = view.resolved_root;
  j["default_root"] = view.default_root;
  // Written as null when there is no business, so the key is present either way.
  j["business_name"] = view.business_name ? OrderedJson(*view.business_name) : OrderedJson(nullptr);
  OrderedJson folders = OrderedJson::array();
  for (const FolderPreview& p : view.folders) folders.push_back(core::to_json(p));
  j["folders"] = std::move(folders);
  j["recent"] = core::to_json(view.recent);
  return j;
}

// Tries the database, then the file, then the defaults. This never fails: a read error or damaged
// text only leads on to the next source.
FilingSettings read_settings(const state::AppState& state) {
  // The inner block ends the lock before the text is parsed or the file is read.
  if (auto live = state.live(); live && live->db) {
    std::optional<std::string> stored;
    {
      auto conn = live->db->lock();
      if (auto got = db::get_meta(*conn, kSettingsKey)) stored = std::move(*got);
    }
    if (stored) {
      if (auto s = parse_settings(*stored)) return *s;
    }
  }
  if (auto text = io::read_whole_file(state.data_dir() / kSettingsFile)) {
    if (auto s = parse_settings(*text)) return *s;
  }
  return FilingSettings{};
}

// Writes the database first when signed in, and a failure there returns before the file is
// touched. Signed out, only the file is written.
std::expected<void, std::string> write_settings(const state::AppState& state, const FilingSettings& settings) {
  const std::string text = vek_core::json::dump_ordered(core::to_json(settings));
  auto live = state.live();
  const bool in_database = live && live->db;
  if (in_database) {
    auto conn = live->db->lock();
    if (auto stored = db::set_meta(*conn, kSettingsKey, text); !stored) return std::unexpected(stored.error().text());
  }
  const fs::path file = state.data_dir() / kSettingsFile;
  auto written = io::replace_file(file, text);
  // With a database copy the file is only the installation's fallback; without
  // one it is the only copy, so losing it must not look like a save.
  if (!written && !in_database) {
    return std::unexpected(fmt::format("Couldn't save {}: {}", core::path_text(file), written.error()));
  }
  return {};
}

// Takes the first that is known and not empty: the shell's documents folder, "Documents" under
// home, "Documents" in the data folder. The last needs nothing from the shell, so there is always
// a path.
fs::path default_docs_dir(const state::AppState& state) {
  auto shell = system_shell();
  if (auto docs = shell->documents_dir(); docs && !docs->empty()) return *docs;
  if (auto home = shell->home_dir(); home && !home->empty()) return *home / "Documents";
  return state.data_dir() / "Documents";
}

// `read_settings` and `read_recent` take the database lock themselves, so none is held here.
FilingView build_view(const state::AppState& state) {
  FilingView view;
  view.settings = read_settings(state);
  const fs::path docs = default_docs_dir(state);
  const fs::path root = core::resolve_root(view.settings, docs);
  view.resolved_root = core::path_text(root);
  // Built from the documents folder alone, while the resolved root also depends on the settings.
  view.default_root = core::path_text(docs / "Corvessa");
  view.business_name = business_name(state.live());
  // The first seven characters are the year and month, in UTC, which near a month's end may differ
  // from the local month.
  const std::string month = vek_core::now_utc().substr(0, 7);
  view.folders = core::preview_structure(root, view.settings, view.business_name, month);
  view.recent = read_recent(state);
  return view;
}

// Signed out, the list is empty, since it is kept only in the database.
std::vector<SavedEntry> read_recent(const state::AppState& state) {
  auto live = state.live();
  if (!live || !live->db) return {};
  auto conn = live->db->lock();
  return load_recent(*conn);
}

void push_recent(const state::AppState& state, const SavedEntry& entry) {
  auto live = state.live();
  if (!live || !live->db) return;
  // One lock over read, change and write, so concurrent saves all land.
  auto conn = live->db->lock();
  std::vector<SavedEntry> list = load_recent(*conn);
  // An earlier entry for the same path goes first, so a file saved again moves to the front and
  // isn't listed twice: A, B, C becomes C, A, B.
  std::erase_if(list, [&](const SavedEntry& e) { return e.path == entry.path; });
  list.insert(list.begin(), entry);
  // With 30 stored and a new path added there are 31, and the one at the end, the oldest, drops
  // off.
  if (list.size() > kRecentMax) list.resize(kRecentMax);
  (void)db::set_meta(*conn, kRecentKey, vek_core::json::dump_ordered(core::to_json(list)));
}

// Saves the document, then records it, then tells the pages. A failed save returns before the
// other two, so neither the list nor an event names a file that wasn't written.
std::expected<SavedEntry, std::string> save_and_record(AppHandle& app, const state::AppState& state,
                                                       const FilingRequest& doc) {
  const FilingSettings settings = read_settings(state);
  const fs::path root = core::resolve_root(settings, default_docs_dir(state));
  core::SaveRequest request;
  // The text fields of `doc` are copied into strings the request owns.
  request.bytes = std::string(doc.bytes);
  request.suggested_name = std::string(doc.suggested_name);
  request.default_ext = std::string(doc.default_ext);
  request.saved_at = vek_core::now_utc();
  request.activity = doc.activity;
  request.route = doc.route;
  request.title = doc.title;
  request.business_name = business_name(state.live());
  auto entry = core::save_bytes(root, settings, request);
  if (!entry) return std::unexpected(entry.error());
  // Recorded before the event, so a page that reads the list on hearing it finds the entry.
  // Recording reports no error, so a list that can't be stored doesn't turn a finished save into a
  // failure.
  push_recent(state, *entry);
  // `quiet` holds back only the event; the entry is recorded either way.
  if (!doc.quiet) (void)app.emit_all("vek:file-saved", core::to_json(*entry));
  return entry;
}

}  // namespace vek_desktop_lib::filing
