/*
 * Checks how documents are filed on disk: reading and writing the settings and saved-entry
 * records, cleaning names, laying out folders, saving bytes and choosing an activity. A save
 * brings these together, since the activity picks the folder, the settings decide which levels
 * exist, the cleaned name is placed there and a clash moves on to another name. The folder and
 * save tests work in a temporary directory, with times passed in as text. Results and refusals
 * come back as values, so a test looks at the error text instead of catching exceptions.
 */
#include "vek_core/filing.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace vek_core::filing;
using vek_core::json::dump_ordered;
using vek_core::json::parse_strict;

// A refusal from the parser and one from the settings reader come back in the same string, so
// callers cannot tell which step said no.
std::expected<FilingSettings, std::string> settings_from(const std::string& text) {
  auto parsed = parse_strict(text);
  if (!parsed) return std::unexpected(parsed.error());
  return read_filing_settings(*parsed);
}

// Compared as text, so this also fixes the order of the fields. The array form of the settings
// relies on that same order.
constexpr const char* kDefaultSettingsJson =
    R"({"root_dir":null,"auto_save":true,"group_by_business":true,"group_by_month":true,"save_till_receipts":true,)"
    R"("save_shift_reports":true,"save_prints":true,"save_downloads":true,"auto_print_dialog":true,"custom_folders":{}})";

// The order is part of the contract: folder previews come back in it, and the tests below reach
// shifts at index 4 and tax at index 9.
TEST(FilingRecords, ActivitiesInFolderOrder) {
  std::vector<std::string> keys;
  for (ActivityKind k : ActivityKind::all()) keys.emplace_back(k.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"receipts", "invoices", "reports", "transactions", "shifts", "customers",
                                            "suppliers", "products", "payroll", "tax", "screenshots", "documents"}));
  EXPECT_EQ(ActivityKind(ActivityKind::Reports).default_name(), "Reports & Statements");
  EXPECT_EQ(ActivityKind(ActivityKind::Screenshots).description(),
            "Workspace screenshots captured from VEK Desktop (Shift + J)");
}

TEST(FilingRecords, FromKey) {
  struct Case { const char* text; std::optional<ActivityKind> want; };
  // Case and surrounding space are ignored, including the no-break and ideographic spaces. What
  // remains must be a whole key, so receipt without its s finds nothing.
  const Case cases[] = {
      {"  Receipts \t", ActivityKind::Receipts},
      {"SHIFTS", ActivityKind::Shifts},
      {"\u00a0tax\u3000", ActivityKind::Tax},
      {"receipt", std::nullopt},
      {"receipts!", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ActivityKind::from_key(c.text), c.want) << c.text;
}

TEST(FilingRecords, SettingsDefaultsAndRoundTrip) {
  auto empty = settings_from("{}");
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_EQ(*empty, FilingSettings{});
  EXPECT_EQ(dump_ordered(to_json(*empty)), kDefaultSettingsJson);

  // Unknown fields are skipped, nested ones too, so a settings text with extra entries still
  // loads.
  auto unknown = settings_from(R"({"colour":"blue","nested":{"x":1}})");
  ASSERT_TRUE(unknown) << unknown.error();
  EXPECT_EQ(*unknown, FilingSettings{});

  auto off = settings_from(R"({"root_dir":null,"auto_save":false})");
  ASSERT_TRUE(off) << off.error();
  FilingSettings want;
  want.auto_save = false;
  EXPECT_EQ(*off, want);

  // The folders are given with tax first and written with receipts first, so the order of the
  // input is not kept.
  auto custom = settings_from(R"({"root_dir":"/srv/docs","custom_folders":{"tax":"URA","receipts":"Till"}})");
  ASSERT_TRUE(custom) << custom.error();
  EXPECT_EQ(dump_ordered(to_json(*custom)),
            R"({"root_dir":"/srv/docs","auto_save":true,"group_by_business":true,"group_by_month":true,)"
            R"("save_till_receipts":true,"save_shift_reports":true,"save_prints":true,"save_downloads":true,)"
            R"("auto_print_dialog":true,"custom_folders":{"receipts":"Till","tax":"URA"}})");
  auto back = settings_from(dump_ordered(to_json(*custom)));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *custom);
}

TEST(FilingRecords, SettingsArrayForm) {
  // Values are taken by position, and a short array leaves the remaining fields at their defaults.
  auto short_form = settings_from(R"(["/r", false])");
  ASSERT_TRUE(short_form) << short_form.error();
  EXPECT_EQ(short_form->root_dir, "/r");
  EXPECT_FALSE(short_form->auto_save);
  EXPECT_TRUE(short_form->save_downloads);

  // The third value is group_by_business and the eighth save_downloads. All ten fields are filled
  // here; the eleven values further down are refused, not cut short.
  auto full = settings_from(R"([null,true,false,true,true,true,true,false,true,{"tax":"T"}])");
  ASSERT_TRUE(full) << full.error();
  EXPECT_FALSE(full->group_by_business);
  EXPECT_FALSE(full->save_downloads);
  EXPECT_EQ(full->custom_folders.at("tax"), "T");

  EXPECT_FALSE(settings_from(R"([null,true,true,true,true,true,true,true,true,{},1])"));
}

// Absent and null are different things: a missing auto_save takes its default, while a null one is
// an error. The root folder does accept null, which means that none is set. The messages are
// compared whole, so their wording counts.
TEST(FilingRecords, SettingsRefused) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {R"({"auto_save":null})", "invalid type: null, expected a boolean"},
      {R"({"auto_save":"yes"})", "invalid type: a string, expected a boolean"},
      {R"({"custom_folders":[]})", "invalid type: a list, expected a map"},
      {R"({"custom_folders":null})", "invalid type: null, expected a map"},
      {R"({"custom_folders":{"tax":3}})", "invalid type: an integer, expected a string"},
      {R"({"root_dir":5})", "invalid type: an integer, expected a string"},
      {R"({"auto_save":true,"auto_save":false})", "duplicate field `auto_save`"},
      {R"("settings")", "invalid type: a string, expected struct FilingSettings"},
  };
  for (const Case& c : cases) {
    auto got = settings_from(c.text);
    ASSERT_FALSE(got) << c.text;
    EXPECT_EQ(got.error(), c.want) << c.text;
  }
}

// Unlike the settings, an entry has no defaults: leaving out one of its seven fields, by name or
// by position, refuses it.
TEST(FilingRecords, SavedEntryReadAndWrite) {
  SavedEntry e{"/d/Receipts/a.html", "/d/Receipts", "a.html", "receipts", "Receipts", 12, "2025-03-14T09:30:00.000Z"};
  std::string text = dump_ordered(to_json(e));
  EXPECT_EQ(text,
            R"({"path":"/d/Receipts/a.html","folder":"/d/Receipts","filename":"a.html","activity":"receipts",)"
            R"("activity_folder":"Receipts","bytes":12,"saved_at":"2025-03-14T09:30:00.000Z"})");
  auto back = read_saved_entry(*parse_strict(text));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, e);

  auto array_form = read_saved_entry(*parse_strict(R"(["/p","/","p","tax","Tax & EFRIS",0,"t"])"));
  ASSERT_TRUE(array_form) << array_form.error();
  EXPECT_EQ(array_form->activity_folder, "Tax & EFRIS");

  struct Case {
    const char* text;
    const char* want;
  } refused[] = {
      {R"({"path":"/p","folder":"/","filename":"p","activity":"tax","activity_folder":"T","bytes":1})",
       "missing field `saved_at`"},
      {R"({"path":"/p","folder":"/","filename":"p","activity":"tax","activity_folder":"T","bytes":-1,"saved_at":"t"})",
       "SavedEntry"},
      {R"({"path":"/p","folder":"/","filename":"p","activity":"tax","activity_folder":"T","bytes":"1","saved_at":"t"})",
       "invalid type: a string, expected an integer"},
      {R"(["/p","/","p","tax","T",1])", "SavedEntry"},
  };
  for (const Case& c : refused) {
    auto got = read_saved_entry(*parse_strict(c.text));
    ASSERT_FALSE(got) << c.text;
    // Some rows expect just the record's name inside the message, so the check looks for a part
    // and not for the whole text.
    EXPECT_NE(got.error().find(c.want), std::string::npos) << got.error();
  }
  // One bad entry refuses the entire list, even though the first one is good.
  EXPECT_FALSE(read_saved_entries(*parse_strict(R"([)" + text + R"(,{"path":"x"}])")));
  EXPECT_FALSE(read_saved_entries(*parse_strict(R"({"path":"x"})")));
}

TEST(FilingNames, Segments) {
  struct Case { std::string in; std::string want; };
  // Characters a file name cannot hold become hyphens, runs of space shrink to one, and dots,
  // spaces and hyphens are trimmed from the ends. Names stop at 80 characters and are trimmed
  // after the cut: 79 letters plus " b" is cut to end in a space, which then goes, leaving 79.
  // Windows device names gain an underscore, judged by the part before the first dot, so
  // nul.tar.gz is caught while COM10 and COM0 are not. A byte that is not valid UTF-8 becomes the
  // replacement character.
  const Case cases[] = {
      {"  Corner   Stores  Ltd. ", "Corner Stores Ltd"},
      {"Fresh Foods / Main St", "Fresh Foods - Main St"},
      {"a:b*c", "a-b-c"},
      {"Tab\there", "Tab-here"},
      {"...", ""},
      {"---", ""},
      {" - . ", ""},
      {"", ""},
      {std::string(100, 'a'), std::string(80, 'a')},
      {std::string(79, 'a') + " b", std::string(79, 'a')},
      {std::string(79, 'a') + ".b", std::string(79, 'a')},
      {"com1", "_com1"},
      {"Con.txt", "_Con.txt"},
      {"nul.tar.gz", "_nul.tar.gz"},
      {"LPT9", "_LPT9"},
      {"COM10", "COM10"},
      {"CONSOLE", "CONSOLE"},
      {"COM0", "COM0"},
      {"2025-03", "2025-03"},
      {"Duka\u00a0\u00a0ya  Mama", "Duka ya Mama"},
      {"Caf\u00e9 \u00e0 Kampala \u2014 \u0645\u062a\u062c\u0631", "Caf\u00e9 \u00e0 Kampala \u2014 \u0645\u062a\u062c\u0631"},
      {"x\u0085y\u007fz", "x-y-z"},
      {"a\xff" "b", "a\ufffd" "b"},
  };
  // An empty result is a valid answer here; callers take it as "no usable name" and use a default
  // or leave the level out.
  for (const Case& c : cases) EXPECT_EQ(sanitize_segment(c.in), c.want) << c.in;
}

TEST(FilingNames, FileNames) {
  struct Case { const char* name; const char* fallback; const char* ext; const char* want; };
  const Case cases[] = {
      {"a/b\\c.PDF", "", "html", "c.pdf"},
      {"archive.tar.gz", "", "html", "archive.tar.gz"},
      {"report.", "", "html", "report.html"},
      {".profile", "", "html", "profile.html"},
      {"data.averylongext", "", "html", "data.averylongext.html"},
      {"plan 1.2 final", "", "html", "plan 1.2 final.html"},
      {"???.pdf", "receipts-2025-03-01", "html", "receipts-2025-03-01.pdf"},
      {"", "", "html", "document.html"},
      {"../../etc/passwd", "", "html", "passwd.html"},
      {"  Con.txt  ", "", "html", "_Con.txt"},
      {"sheet", "", ".CSV", "sheet.csv"},
      {"sheet", "", "...tar.gz", "sheet.targz"},
      {"sheet", "", "", "sheet.html"},
      {"sheet", "", "!!!", "sheet.html"},
      {"sheet", "", "abcdefghijklmn", "sheet.abcdefghij"},
  };
  for (const Case& c : cases) EXPECT_EQ(sanitize_filename(c.name, c.fallback, c.ext), c.want) << c.name;
}

TEST(FilingTree, RootsAndFolders) {
  FilingSettings s;
  EXPECT_EQ(resolve_root(s, "/home/u/Documents"), fs::path("/home/u/Documents/Corvessa"));
  // A blank root counts as unset and gives the named subfolder of the documents folder. A root
  // that was chosen is used as it stands once trimmed, with no subfolder added and no expansion of
  // the tilde.
  s.root_dir = "   ";
  EXPECT_EQ(resolve_root(s, "/home/u/Documents"), fs::path("/home/u/Documents/Corvessa"));
  s.root_dir = "  ~/Filing ";
  EXPECT_EQ(resolve_root(s, "/home/u/Documents"), fs::path("~/Filing"));

  FilingSettings f;
  // A custom folder is cleaned as a single segment, so a slash in it cannot create a second level.
  // If nothing survives the cleaning, the default name returns.
  f.custom_folders["receipts"] = " Till/Sales ";
  EXPECT_EQ(f.folder_for(ActivityKind::Receipts), "Till-Sales");
  f.custom_folders["receipts"] = "...";
  EXPECT_EQ(f.folder_for(ActivityKind::Receipts), "Receipts");

  FilingSettings g;
  EXPECT_EQ(resolve_activity_dir("/r", g, "Corner Stores", ActivityKind::Receipts, "2025-03"),
            fs::path("/r/Corner Stores/Receipts/2025-03"));
  EXPECT_EQ(resolve_activity_dir("/r", g, "???", ActivityKind::Receipts, "2025-03"), fs::path("/r/Receipts/2025-03"));
  EXPECT_EQ(resolve_activity_dir("/r", g, std::nullopt, ActivityKind::Tax, std::nullopt), fs::path("/r/Tax & EFRIS"));
  // With a grouping switched off its level disappears even though a value is still passed in.
  g.group_by_business = false;
  g.group_by_month = false;
  EXPECT_EQ(resolve_activity_dir("/r", g, "Corner Stores", ActivityKind::Shifts, "2025-03"),
            fs::path("/r/Shift Reports"));
}

TEST(FilingTree, EnsureAndPreview) {
  vek_test::TempDir tmp;
  fs::path root = tmp / "Corvessa";
  FilingSettings s;
  // Previewing creates nothing, so the folders are still missing when ensure_structure runs.
  auto before = preview_structure(root, s, "Duka", "2025-03");
  ASSERT_EQ(before.size(), 12u);
  EXPECT_FALSE(before[0].exists);

  auto made = ensure_structure(root, s, "Duka", "2025-03");
  ASSERT_TRUE(made) << made.error();
  ASSERT_EQ(made->size(), 12u);
  for (const FolderPreview& p : *made) {
    EXPECT_TRUE(p.exists) << p.key;
    EXPECT_EQ(p.path, (root / "Duka" / p.folder_name).string());  // never the month level
    EXPECT_TRUE(fs::is_directory(fs::path(p.path) / "2025-03")) << p.key;
  }
  EXPECT_EQ(dump_ordered(to_json((*made)[4])),
            R"({"key":"shifts","folder_name":"Shift Reports","default_name":"Shift Reports",)"
            R"("description":"Till X mid-shift checks and Z end-of-day cash-up reports","path":")" +
                (root / "Duka" / "Shift Reports").string() + R"(","exists":true})");

  // A plain file where a folder should be: previewed as missing, creation fails by name.
  FilingSettings flat;
  flat.group_by_business = false;
  flat.group_by_month = false;
  fs::path other = tmp / "other";
  fs::create_directories(other);
  // Tax sits at index 9, behind receipts at 0. Folders are made in that order, which is why
  // Receipts exists by the time this one fails.
  vek_test::write_file(other / "Tax & EFRIS", "not a folder");
  auto previews = preview_structure(other, flat, std::nullopt, std::nullopt);
  EXPECT_FALSE(previews[9].exists);
  auto failed = ensure_structure(other, flat, std::nullopt, std::nullopt);
  ASSERT_FALSE(failed);
  // rfind from position 0 is a test for a prefix. The rest of the message comes after the colon
  // and is left open.
  EXPECT_EQ(failed.error().rfind("Couldn't create " + (other / "Tax & EFRIS").string() + ": ", 0), 0u)
      << failed.error();
  EXPECT_TRUE(fs::is_directory(other / "Receipts"));  // made before the failure, kept
}

// No activity is set, so a save has to classify by name unless the test fills it in. The default
// body is 9 bytes long, and the date leads to the 2025-03 folder.
SaveRequest request(std::string name, std::string bytes = "<p>hi</p>") {
  SaveRequest r;
  r.bytes = std::move(bytes);
  r.suggested_name = std::move(name);
  r.default_ext = "html";
  r.saved_at = "2025-03-14T09:30:00.000Z";
  return r;
}

TEST(FilingSave, NumbersClashesAndNeverReplaces) {
  vek_test::TempDir tmp;
  FilingSettings s;
  SaveRequest r = request("Receipt-P-0001.html");
  r.business_name = "Corner Stores";
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    auto e = save_bytes(tmp.path(), s, r);
    ASSERT_TRUE(e) << e.error();
    names.push_back(e->filename);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Receipt-P-0001.html", "Receipt-P-0001-2.html", "Receipt-P-0001-3.html"}));
  fs::path folder = tmp / "Corner Stores" / "Receipts" / "2025-03";
  // With number 2 free again, the next save takes it instead of going on to 4: the search starts
  // from the lowest number each time.
  fs::remove(folder / "Receipt-P-0001-2.html");
  auto again = save_bytes(tmp.path(), s, r);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->filename, "Receipt-P-0001-2.html");
  EXPECT_EQ(again->folder, folder.string());
  EXPECT_EQ(again->path, (folder / "Receipt-P-0001-2.html").string());
  EXPECT_EQ(again->activity, "receipts");
  EXPECT_EQ(again->activity_folder, "Receipts");
  EXPECT_EQ(again->bytes, 9u);
  EXPECT_EQ(again->saved_at, "2025-03-14T09:30:00.000Z");

  // The extension is what follows the last dot.
  SaveRequest tar = request("archive.tar.gz", "x");
  tar.activity = "documents";
  ASSERT_TRUE(save_bytes(tmp.path(), s, tar));
  auto second = save_bytes(tmp.path(), s, tar);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->filename, "archive.tar-2.gz");

  // A dangling link at the free name is a clash too: nothing is written through it.
  SaveRequest doc = request("notes.txt", "secret");
  doc.activity = "documents";
  doc.business_name = "Corner Stores";
  fs::path docs = tmp / "Corner Stores" / "Documents & Exports" / "2025-03";
  fs::path outside = tmp / "outside.txt";
  fs::create_directories(docs);
  // Asking whether a dangling link exists follows it and answers no, so such a check would call
  // this name free. Writing would then create the file outside the filing folder, which the last
  // assertion rules out.
  fs::create_symlink(outside, docs / "notes.txt");
  auto linked = save_bytes(tmp.path(), s, doc);
  ASSERT_TRUE(linked) << linked.error();
  EXPECT_EQ(linked->filename, "notes-2.txt");
  EXPECT_FALSE(fs::exists(outside));
}

TEST(FilingSave, LastResortNameNeverReplaces) {
  vek_test::TempDir tmp;
  FilingSettings s;
  s.group_by_month = false;
  SaveRequest r = request("r.html", "new");
  r.activity = "receipts";
  fs::path folder = tmp / "Receipts";
  fs::create_directories(folder);
  vek_test::write_file(folder / "r.html", "old");
  // With the plain name this takes up every numbered one through 9999. The save must still
  // succeed, under a name longer than r-9999.html.
  for (int n = 2; n <= 9999; ++n) vek_test::write_file(folder / ("r-" + std::to_string(n) + ".html"), "old");
  auto e = save_bytes(tmp.path(), s, r);
  ASSERT_TRUE(e) << e.error();
  EXPECT_TRUE(e->filename.starts_with("r-")) << e->filename;
  EXPECT_GT(e->filename.size(), std::string("r-9999.html").size());
  EXPECT_EQ(vek_test::read_file(e->path), "new");
  // The same last-resort name taken: the next free one, the old file untouched.
  auto e2 = save_bytes(tmp.path(), s, r);
  ASSERT_TRUE(e2) << e2.error();
  EXPECT_NE(e2->path, e->path);
  EXPECT_EQ(vek_test::read_file(e->path), "new");
  EXPECT_EQ(vek_test::read_file(folder / "r-9999.html"), "old");
}

TEST(FilingSave, NamesMonthsAndActivities) {
  vek_test::TempDir tmp;
  FilingSettings s;

  // With no suggested name, the activity key and the date form one: documents-2025-03-14.csv.
  // Empty content is not an error and still leaves a file.
  SaveRequest csv = request("", "");
  csv.default_ext = "csv";
  auto e = save_bytes(tmp.path(), s, csv);
  ASSERT_TRUE(e) << e.error();
  EXPECT_EQ(e->path, (tmp / "Documents & Exports" / "2025-03" / "documents-2025-03-14.csv").string());
  EXPECT_EQ(e->bytes, 0u);
  EXPECT_TRUE(fs::is_regular_file(e->path));

  // Neither text yields a month, so the month level is dropped and the name says today. Both saves
  // land in the same folder, so the second may carry a number; hence the check on the start of the
  // name.
  for (const char* when : {"", "20250314"}) {
    SaveRequest r = request("", "x");
    r.saved_at = when;
    r.activity = "receipts";
    auto got = save_bytes(tmp.path(), s, r);
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(got->folder, (tmp / "Receipts").string()) << when;
    EXPECT_TRUE(got->filename.starts_with("receipts-today")) << got->filename;
  }

  // The route, name and title all point to receipts, but a recognised activity outranks them. The
  // entry stores the plain key, not the spelling that was sent.
  SaveRequest tax = request("Receipt-P-0009.html");
  tax.activity = " TAX ";
  tax.route = "/till";
  tax.title = "Receipt P-0009";
  auto t = save_bytes(tmp.path(), s, tax);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->activity, "tax");
  EXPECT_EQ(t->activity_folder, "Tax & EFRIS");

  // An unknown activity is ignored rather than refused, and the name then decides.
  SaveRequest bogus = request("Receipt-P-0010.html");
  bogus.activity = "bogus";
  auto b = save_bytes(tmp.path(), s, bogus);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->activity, "receipts");

  // The climbing path loses all but its last part, so the file stays inside the documents folder.
  // That part has no extension and takes the default.
  SaveRequest escape = request("../../etc/passwd");
  escape.activity = "documents";
  auto p = save_bytes(tmp.path(), s, escape);
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->path, (tmp / "Documents & Exports" / "2025-03" / "passwd.html").string());
}

TEST(FilingSave, FolderThatCannotBeMade) {
  // A root below a plain file cannot be made, whoever runs the test.
  vek_test::TempDir tmp;
  vek_test::write_file(tmp / "plain", "x");
  FilingSettings s;
  // Without the month level the first folder to be created is the activity folder itself, so its
  // path is the one in the message.
  s.group_by_month = false;
  SaveRequest r = request("a.html");
  r.activity = "receipts";
  auto e = save_bytes(tmp / "plain" / "Corvessa", s, r);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error(),
            "Couldn't create folder " + (tmp / "plain" / "Corvessa" / "Receipts").string() + ": Not a directory");
}

TEST(FilingClassify, Rules) {
  using O = std::optional<std::string>;
  struct Case { O activity, route, name, title; ActivityKind want; };
  const O none;
  // The rows pin which rule wins. A known activity comes first; /till must match whole, ignoring
  // case, so /till/ and /tills miss. Name and title are read together: "Z" with "Report" makes a
  // shift report. Receipt outranks supplier, and invoice outranks customer. Keywords can match
  // inside a longer word, as private holds vat, but rcp- counts at the start, so
  // exports/rcp-001.pdf stays a document. Names such as export.csv say nothing, which leaves the
  // route to decide.
  const Case cases[] = {
      {"Invoices", none, "Receipt-P-0001.html", none, ActivityKind::Invoices},
      {"bogus", none, "Receipt-P-0001.html", none, ActivityKind::Receipts},
      {none, "/till", "Receipt-P-0001.html", none, ActivityKind::Receipts},
      {none, "/till", "P-0001.html", none, ActivityKind::Receipts},
      {none, "/till/", "P-0001.html", none, ActivityKind::Documents},
      {none, "/tills", "P-0001.html", none, ActivityKind::Documents},
      {none, "/TILL", "P-0001.html", none, ActivityKind::Receipts},
      {none, none, "Z", "Report", ActivityKind::Shifts},
      {none, none, "Supplier receipt.pdf", none, ActivityKind::Receipts},
      {none, none, "private-notes.txt", none, ActivityKind::Tax},
      {none, none, "Stocktake.csv", none, ActivityKind::Products},
      {none, none, "customer-invoices.csv", none, ActivityKind::Invoices},
      {none, none, "INV-0042.pdf", none, ActivityKind::Invoices},
      {none, none, "report.pdf", "inv-0042", ActivityKind::Invoices},
      {none, none, "vek-screenshot.png", none, ActivityKind::Screenshots},
      {none, none, "vek-screen-01.png", none, ActivityKind::Screenshots},
      {none, none, "shift-2025-03-14.html", none, ActivityKind::Shifts},
      {none, none, "PO-17.pdf", none, ActivityKind::Suppliers},
      {none, none, "people-directory.csv", none, ActivityKind::Payroll},
      {none, none, "statements-q1.pdf", none, ActivityKind::Reports},
      {none, none, "Profit & Loss.pdf", none, ActivityKind::Reports},
      {none, none, "cashbook.xlsx", none, ActivityKind::Transactions},
      {none, "/light/reports/tax", "export.csv", none, ActivityKind::Reports},
      {none, "/light/hr/leave", "export.csv", none, ActivityKind::Payroll},
      {none, "/light/purchase-orders", "export.csv", none, ActivityKind::Suppliers},
      {none, "/light/staff", "export.csv", none, ActivityKind::Documents},
      {none, "/light/export", "export.csv", none, ActivityKind::Documents},
      {none, "/light/money", "export.csv", none, ActivityKind::Transactions},
      {none, "/light/efris", "list.csv", none, ActivityKind::Tax},
      {none, none, "exports/rcp-001.pdf", none, ActivityKind::Documents},
      {none, none, "rcp-001.pdf", none, ActivityKind::Receipts},
      {none, none, none, "RCP-9", ActivityKind::Receipts},
      {none, none, none, none, ActivityKind::Documents},
  };
  for (const Case& c : cases) {
    // Comparing keys makes a failure print words, and the message adds all four inputs, with a
    // dash for each one not given.
    EXPECT_EQ(classify_activity(c.activity, c.route, c.name, c.title).key(), c.want.key())
        << c.activity.value_or("-") << " | " << c.route.value_or("-") << " | " << c.name.value_or("-") << " | "
        << c.title.value_or("-");
  }
}

}  // namespace
