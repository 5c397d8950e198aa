// The filing service: where settings and recent saves are kept, filing a
// document with save_and_record, and the filing commands through the dispatcher.
#include <gtest/gtest.h>

#include "support/filing_fixture.h"
#include "vek_core/core.h"
#include "vek_desktop_lib/filing.h"

namespace vek_desktop_lib::filing {
namespace {

namespace fs = std::filesystem;
namespace db = vek_core::db;
using nlohmann::json;
using vek_core::json::dump_ordered;
using vek_test::FilingFixture;

// The first seven characters of a timestamp like "2025-03-14T09:30:00.000Z" are "2025-03", the
// form the month folders take. The month is the UTC one, so near midnight it can differ from the
// local calendar.
std::string this_month() { return vek_core::now_utc().substr(0, 7); }

// Commands take file content as a JSON array of numbers, so "abc" becomes [97,98,99]. The loop
// variable is unsigned because a signed char would turn bytes above 127 into negative numbers.
json byte_list(const std::string& text) {
  json list = json::array();
  for (unsigned char c : text) list.push_back(c);
  return list;
}

// get_meta answers in two layers: whether the read worked, then whether the key has a value. Both
// a failed read and an absent key come back as nullopt here. The guard ends with the function, so
// the next command can take the connection.
std::optional<std::string> stored(const db::SharedDb& conn, const char* key) {
  auto guard = conn->lock();
  auto value = db::get_meta(*guard, key);
  return value ? *value : std::nullopt;
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
// calling test is marked failed but carries on.
void store(const db::SharedDb& conn, const char* key, const std::string& value) {
  auto guard = conn->lock();
  ASSERT_TRUE(db::set_meta(*guard, key, value));
}

// Two entries with the same path and size compare equal because the remaining fields are fixed or
// cut from the path: "/tmp/f10" gives folder "/tmp" and name "f10". Nothing is created on disk, so
// recent lists can be filled with files that don't exist.
SavedEntry entry_for(const std::string& path, uint64_t bytes = 1) {
  return SavedEntry{path, fs::path(path).parent_path().string(), fs::path(path).filename().string(),
                    "documents", "Documents & Exports", bytes, "2025-03-14T09:30:00.000Z"};
}

TEST(FilingSettingsStore, SignedOutDefaultsAndView) {
  FilingFixture f;
  FilingView view = build_view(*f.state);
  EXPECT_EQ(view.settings, FilingSettings{});
  EXPECT_EQ(view.resolved_root, f.default_root().string());
  EXPECT_EQ(view.default_root, f.default_root().string());
  EXPECT_FALSE(view.business_name);
  EXPECT_TRUE(view.recent.empty());
  // ASSERT rather than EXPECT, since the next line indexes the list and must not run on an empty
  // one.
  ASSERT_EQ(view.folders.size(), 12u);
  EXPECT_EQ(view.folders[0].path, (f.default_root() / "Receipts").string());

  // Compared as text because the order of the fields and the explicit nulls are part of what is
  // checked; comparing parsed objects would not notice a changed order.
  std::string text = dump_ordered(to_json(view));
  EXPECT_TRUE(text.starts_with(R"({"settings":{"root_dir":null,"auto_save":true,)")) << text;
  EXPECT_NE(text.find(R"(,"business_name":null,"folders":[{"key":"receipts",)"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with(R"(],"recent":[]})")) << text;
}

TEST(FilingSettingsStore, DocumentsFolderFallbacks) {
  FilingFixture f;
  // The folder is looked up in three steps: the desktop's own documents folder, then "Documents"
  // under the home folder, then "Documents" under the application's data folder. Each step is
  // reached by taking the one before it away.
  f.shell->set_documents(std::nullopt);
  EXPECT_EQ(default_docs_dir(*f.state), f.dir / "home" / "Documents");
  f.shell->set_home(std::nullopt);
  EXPECT_EQ(default_docs_dir(*f.state), f.data_dir() / "Documents");
  EXPECT_EQ(build_view(*f.state).default_root, (f.data_dir() / "Documents" / "Corvessa").string());
}

TEST(FilingSettingsStore, FileWhileSignedOutDatabaseWhileSignedIn) {
  FilingFixture f;
  FilingSettings outside;
  outside.root_dir = "   ";
  // Differs from the default, so that reading these settings back can be told apart from falling
  // back to defaults.
  outside.save_prints = false;
  ASSERT_TRUE(write_settings(*f.state, outside));
  // Compact, in field order, no final newline.
  EXPECT_EQ(vek_test::read_file(f.data_dir() / "filing.json"), dump_ordered(vek_core::filing::to_json(outside)));
  FilingView view = build_view(*f.state);
  EXPECT_EQ(view.settings.root_dir, "   ");  // shown as stored, resolved as no root
  EXPECT_EQ(view.resolved_root, f.default_root().string());

  // A user whose database never held settings sees the ones saved on this computer.
  auto conn = f.sign_in();
  EXPECT_EQ(read_settings(*f.state), outside);

  FilingSettings mine;
  mine.group_by_month = false;
  // While signed in, the write reaches both the database and the file. The fallback further down
  // proves the second half: it finds `mine` in the file, no longer `outside`.
  ASSERT_TRUE(write_settings(*f.state, mine));
  EXPECT_EQ(stored(conn, "device:filing"), dump_ordered(vek_core::filing::to_json(mine)));
  EXPECT_EQ(read_settings(*f.state), mine);

  // A damaged database copy falls back to the file.
  store(conn, "device:filing", R"({"auto_save":"yes"})");
  // One field of the wrong type spoils the whole record. Were only that field skipped, the result
  // would be plain defaults, with group_by_month on again, instead of `mine`.
  EXPECT_EQ(read_settings(*f.state), mine);
  // With both copies unreadable the defaults are all that is left, and reading still gives no
  // error.
  vek_test::write_file(f.data_dir() / "filing.json", "{broken");
  EXPECT_EQ(read_settings(*f.state), FilingSettings{});
}

// Pins the order of the two writes: the database comes first, and its failure must keep the file
// from being touched. Otherwise the file would hold settings that the caller was told had not been
// saved.
TEST(FilingSettingsStore, FailedDatabaseWriteStoresNothing) {
  FilingFixture f;
  auto conn = f.sign_in();
  FilingSettings before;
  before.save_downloads = false;
  ASSERT_TRUE(write_settings(*f.state, before));
  const std::string file_before = vek_test::read_file(f.data_dir() / "filing.json");
  {
    // query_only makes SQLite refuse writes while reads go on working, which is why the old
    // settings can still be read at the end. The block releases the lock before write_settings
    // needs the connection.
    auto guard = conn->lock();
    ASSERT_TRUE(guard->exec("PRAGMA query_only = 1"));
  }
  FilingSettings after;
  after.auto_save = false;
  auto written = write_settings(*f.state, after);
  ASSERT_FALSE(written);
  // Just the prefix is compared, since the rest of the message comes from SQLite.
  EXPECT_TRUE(written.error().starts_with("local database: ")) << written.error();
  EXPECT_EQ(vek_test::read_file(f.data_dir() / "filing.json"), file_before);
  EXPECT_EQ(read_settings(*f.state), before);

  auto reply = f.call("filing_save_settings", {{"settings", {{"auto_save", false}}}});
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), written.error());
  EXPECT_FALSE(fs::exists(f.default_root()));
}

TEST(FilingSettingsStore, LostFileSaveIsAnErrorOnlyWithoutADatabase) {
  FilingFixture f;
  // Permissions would be a weaker obstacle, as they don't stop a test run by root; a folder at the
  // target path fails for everyone.
  fs::create_directories(f.data_dir() / "filing.json");  // no file can replace a folder
  FilingSettings s;
  s.auto_save = false;
  auto written = write_settings(*f.state, s);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "Couldn't save " + (f.data_dir() / "filing.json").string() + ": Is a directory");
  auto reply = f.call("filing_save_settings", {{"settings", {{"auto_save", false}}}});
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), written.error());

  f.sign_in();
  EXPECT_TRUE(write_settings(*f.state, s));  // the database copy holds them
  // The database is read first, so the folder sitting in the file's place goes unnoticed.
  EXPECT_EQ(read_settings(*f.state), s);
  // Three writes have failed at the file by now, two signed out and one signed in, and each must
  // have removed its temporary file.
  for (const auto& e : fs::directory_iterator(f.data_dir())) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".filing.json")) << "temporary file left behind";
  }
}

TEST(FilingRecent, NewestFirstOnePerPathAtMostThirty) {
  FilingFixture f;
  // Dropped without an error. The empty list after signing in shows that it wasn't held back to be
  // added later.
  push_recent(*f.state, entry_for("/tmp/a"));  // signed out: no list anywhere
  auto conn = f.sign_in();
  EXPECT_TRUE(read_recent(*f.state).empty());
  // One more than the list holds: f1, the oldest, falls off, which leaves f31 at the front and f2
  // at the back.
  for (int i = 1; i <= 31; ++i) push_recent(*f.state, entry_for("/tmp/f" + std::to_string(i)));
  auto list = read_recent(*f.state);
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(list.front().path, "/tmp/f31");
  EXPECT_EQ(list.back().path, "/tmp/f2");

  // A path already in the list moves to the front with its new data. The old entry has to go
  // before the list is cut: adding to 30 gives 31, and cutting first would drop f2 and then leave
  // only 29 once the duplicate was removed.
  push_recent(*f.state, entry_for("/tmp/f10", 99));
  list = read_recent(*f.state);
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(list.front(), entry_for("/tmp/f10", 99));
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const SavedEntry& e) { return e.path == "/tmp/f10"; }), 1);

  // An entry with nothing but a path is incomplete, and it makes the whole list read as empty. The
  // next push starts from that empty list and overwrites the damaged value, so the list repairs
  // itself.
  store(conn, "device:recent_saves", R"([{"path":"/x"}])");
  EXPECT_TRUE(read_recent(*f.state).empty());
  push_recent(*f.state, entry_for("/tmp/new"));
  EXPECT_EQ(stored(conn, "device:recent_saves"), "[" + dump_ordered(vek_core::filing::to_json(entry_for("/tmp/new"))) + "]");
}

TEST(FilingSaveAndRecord, FilesRecordsAndAnnounces) {
  FilingFixture f;
  auto conn = f.sign_in("Corner Stores");
  // No activity is given, so the file name and route have to lead to one, here Shift Reports. The
  // folder is built from root, business name, activity folder and month, in that order.
  auto loud = save_and_record(f.app, *f.state,
                              {.bytes = "<p>z</p>", .suggested_name = "Z report.html", .default_ext = "html",
                               .route = "/till"});
  ASSERT_TRUE(loud) << loud.error();
  EXPECT_EQ(loud->folder, (f.default_root() / "Corner Stores" / "Shift Reports" / this_month()).string());
  EXPECT_EQ(vek_test::read_file(loud->path), "<p>z</p>");
  auto events = f.app.events_named("vek:file-saved");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].payload.dump(), dump_ordered(vek_core::filing::to_json(*loud)));
  EXPECT_FALSE(events[0].label);

  // `quiet` holds back the announcement alone: the event count stays at one, while the save still
  // enters the recent list.
  auto quiet = save_and_record(f.app, *f.state,
                               {.bytes = "r", .suggested_name = "Receipt-P-0001.html", .default_ext = "html",
                                .activity = "receipts", .route = "/till", .title = "Receipt P-0001", .quiet = true});
  ASSERT_TRUE(quiet) << quiet.error();
  EXPECT_EQ(f.app.events_named("vek:file-saved").size(), 1u);
  auto recent = read_recent(*f.state);
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0], *quiet);
  EXPECT_EQ(recent[1], *loud);

  // A root that cannot be made: the error, nothing recorded, nothing announced.
  FilingSettings bad;
  // The root is an existing plain file, so no folder can be made at or below it.
  bad.root_dir = (f.data_dir() / "filing-root-file").string();
  vek_test::write_file(f.data_dir() / "filing-root-file", "x");
  ASSERT_TRUE(write_settings(*f.state, bad));
  auto failed = save_and_record(f.app, *f.state,
                                {.bytes = "x", .suggested_name = "a.pdf", .default_ext = "pdf", .activity = "tax"});
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("Couldn't create folder ")) << failed.error();
  // Both counts are the ones from before the failed save: two recents and one announcement.
  EXPECT_EQ(read_recent(*f.state).size(), 2u);
  EXPECT_EQ(f.app.events_named("vek:file-saved").size(), 1u);
}

TEST(FilingSaveAndRecord, SignedOutFilesAndAnnouncesWithoutRecents) {
  FilingFixture f;
  auto saved = save_and_record(f.app, *f.state,
                               {.bytes = "x", .suggested_name = "sheet.csv", .default_ext = "csv",
                                .route = "/light/money"});
  ASSERT_TRUE(saved) << saved.error();
  // Without a signed-in business the path has no business part, and the activity folder sits
  // directly under the root.
  EXPECT_EQ(saved->folder, (f.default_root() / "Transactions & Cashbook" / this_month()).string());
  EXPECT_EQ(f.app.events_named("vek:file-saved").size(), 1u);
  // Signing in afterwards shows that the earlier save wasn't queued for the list.
  f.sign_in();
  EXPECT_TRUE(read_recent(*f.state).empty());
}

TEST(FilingCommands, SaveDocumentFollowsTheSwitchesUnlessForced) {
  FilingFixture f;
  // Signed in without a business name: there is a database to hold recents, but no business folder
  // in the path.
  f.sign_in(std::nullopt);
  // Either switch is enough to stop a save. Each round sends a single field and the other returns
  // to its default, so the second round tests save_downloads with auto_save on again.
  for (json settings : {json{{"auto_save", false}}, json{{"save_downloads", false}}}) {
    // createFolders is off so that the missing root below says something about the save command
    // itself.
    ASSERT_TRUE(f.call("filing_save_settings", {{"settings", settings}, {"createFolders", false}}));
    auto reply = f.call("filing_save_document", {{"bytes", byte_list("abc")}, {"suggestedName", "export"}});
    ASSERT_TRUE(reply) << reply.error();
    // Null is a success that means "not filed", distinct from an error.
    EXPECT_TRUE(reply->is_null());
    EXPECT_FALSE(fs::exists(f.default_root()));
    EXPECT_TRUE(f.app.events_named("vek:file-saved").empty());
  }
  // save_downloads is still off from the last round, and `force` overrides it. A null defaultExt
  // counts as not given, so a name without an extension ends in ".bin".
  auto forced = f.call("filing_save_document",
                       {{"bytes", byte_list("abc")}, {"suggestedName", "export"}, {"force", true}, {"defaultExt", nullptr}});
  ASSERT_TRUE(forced) << forced.error();
  EXPECT_EQ((*forced)["filename"], "export.bin");
  EXPECT_EQ((*forced)["bytes"], 3);
  EXPECT_EQ(vek_test::read_file((*forced)["path"].get<std::string>()), "abc");
  EXPECT_EQ(f.app.events_named("vek:file-saved").size(), 1u);
  EXPECT_EQ(read_recent(*f.state).size(), 1u);

  // 300 doesn't fit in a byte, and one such number gets the whole call refused.
  auto bad = f.call("filing_save_document", {{"bytes", json::array({1, 300})}, {"suggestedName", "x"}});
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().starts_with("invalid args `bytes` for command `filing_save_document`")) << bad.error();
  // An empty byte list is valid content, so the complaint is about the missing name.
  auto missing = f.call("filing_save_document", {{"bytes", json::array()}});
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().starts_with("invalid args `suggestedName`")) << missing.error();
}

TEST(FilingCommands, SaveSettingsAndFolders) {
  FilingFixture f;
  auto no_folders = f.call("filing_save_settings", {{"settings", {{"auto_save", true}}}, {"createFolders", false}});
  ASSERT_TRUE(no_folders) << no_folders.error();
  EXPECT_FALSE(fs::exists(f.default_root()));
  // Asking for folders isn't enough while auto_save is off; both have to allow it.
  ASSERT_TRUE(f.call("filing_save_settings", {{"settings", {{"auto_save", false}}}, {"createFolders", true}}));
  EXPECT_FALSE(fs::exists(f.default_root()));

  // A null createFolders counts as yes. auto_save was stored as false a moment ago, yet folders
  // appear: fields left out of `settings` take their defaults, not their stored values.
  auto made = f.call("filing_save_settings", {{"settings", {{"group_by_month", false}}}, {"createFolders", nullptr}});
  ASSERT_TRUE(made) << made.error();
  EXPECT_TRUE(fs::is_directory(f.default_root() / "Tax & EFRIS"));
  EXPECT_EQ((*made)["settings"]["group_by_month"], false);
  // The reply is the view built after the folders were made, so they already show as existing.
  EXPECT_EQ((*made)["folders"][9]["exists"], true);

  // Leaving a switch out is fine, but an explicit null is refused.
  auto wrong = f.call("filing_save_settings", {{"settings", {{"auto_save", nullptr}}}});
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error(),
            "invalid args `settings` for command `filing_save_settings`: invalid type: null, expected a boolean");
  EXPECT_FALSE(f.call("filing_save_settings", json::object()));

  // Folder creation fails: rejected, yet the settings are stored.
  vek_test::write_file(f.dir / "plain", "x");
  const std::string root = (f.dir / "plain" / "root").string();
  auto failed = f.call("filing_save_settings", {{"settings", {{"root_dir", root}}}});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Couldn't create " + root + ": Not a directory");
  auto status = f.call("filing_status");
  ASSERT_TRUE(status) << status.error();
  EXPECT_EQ((*status)["settings"]["root_dir"], root);
  // The status reports the configured root even though it can't be created; it doesn't slip back
  // to the default one.
  EXPECT_EQ((*status)["resolved_root"], root);
}

// The switch governs automatic saving. Asking for the folders outright creates them regardless,
// along with the current month's folder in each.
TEST(FilingCommands, EnsureFoldersIgnoresAutoSave) {
  FilingFixture f;
  f.sign_in("Duka");
  FilingSettings off;
  off.auto_save = false;
  ASSERT_TRUE(write_settings(*f.state, off));
  auto view = f.call("filing_ensure_folders");
  ASSERT_TRUE(view) << view.error();
  EXPECT_EQ((*view)["business_name"], "Duka");
  for (const auto& folder : (*view)["folders"]) {
    EXPECT_TRUE(folder["exists"].get<bool>()) << folder["key"];
    EXPECT_TRUE(fs::is_directory(fs::path(folder["path"].get<std::string>()) / this_month()));
  }
}

TEST(FilingCommands, WriteExplicit) {
  FilingFixture f;
  auto empty = f.call("filing_write_explicit", {{"path", ""}, {"bytes", byte_list("x")}});
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error(), "No destination path given.");

  // Signed out: written and announced, no recent list.
  const fs::path chosen = f.dir / "chosen" / "deep" / "invoice-7.pdf";
  // Neither "chosen" nor "deep" exists yet, so the command has to create the parent folders
  // itself.
  auto first = f.call("filing_write_explicit", {{"path", chosen.string()}, {"bytes", byte_list("one")}});
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ((*first)["activity"], "invoices");  // from the file name alone
  EXPECT_EQ((*first)["folder"], chosen.parent_path().string());
  EXPECT_EQ((*first)["filename"], "invoice-7.pdf");
  EXPECT_EQ(f.app.events_named("vek:file-saved").size(), 1u);

  auto conn = f.sign_in();
  push_recent(*f.state, entry_for("/tmp/older"));
  // The path was chosen explicitly, so an existing file there is overwritten rather than the new
  // one renamed. "Tax" is matched without regard to case and wins over the "invoice" in the file
  // name.
  auto again = f.call("filing_write_explicit",
                      {{"path", chosen.string()}, {"bytes", byte_list("second")}, {"activity", "Tax"}});
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(vek_test::read_file(chosen), "second");
  EXPECT_EQ((*again)["activity"], "tax");
  EXPECT_EQ((*again)["activity_folder"], "Tax & EFRIS");
  EXPECT_EQ((*again)["bytes"], 6);
  auto recent = read_recent(*f.state);
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0].path, chosen.string());

  vek_test::write_file(f.dir / "plain", "x");
  auto no_folder = f.call("filing_write_explicit", {{"path", (f.dir / "plain" / "a.pdf").string()}, {"bytes", json::array()}});
  ASSERT_FALSE(no_folder);
  EXPECT_EQ(no_folder.error(), "Couldn't create folder: Not a directory");
  // Here the parent folder is fine and the target itself is the obstacle, so the message is the
  // one for saving, not for creating a folder.
  fs::create_directories(f.dir / "taken.pdf");
  auto no_file = f.call("filing_write_explicit", {{"path", (f.dir / "taken.pdf").string()}, {"bytes", json::array()}});
  ASSERT_FALSE(no_file);
  EXPECT_EQ(no_file.error(), "Couldn't save " + (f.dir / "taken.pdf").string() + ": Is a directory");
}

}  // namespace
}  // namespace vek_desktop_lib::filing
