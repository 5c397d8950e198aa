// Filing records: the activities, the settings and the saved-document entries
// with their strict readers and written forms.
#include <span>

#include <fmt/core.h>

#include "vek_core/filing.h"
#include "vek_core/unicode.h"

namespace vek_core::filing {
namespace {

using json::Json;
using json::OrderedJson;
using json::RecordReader;

// One row of fixed text per activity. The views point at string literals, so they stay valid for
// the life of the program.
struct ActivityInfo {
  std::string_view key;
  std::string_view default_name;
  std::string_view description;
};

// Rows are found by the numeric value of an ActivityKind, so their order must follow those values;
// a row moved on its own would give an activity another one's key and folder. Keys must be lower
// case, since from_key lowers its input before comparing.
constexpr std::array<ActivityInfo, 12> kActivities = {{
    {"receipts", "Receipts", "Till sale receipts, reprints and issued customer receipts"},
    {"invoices", "Invoices", "Customer invoices, quotes and invoice registers"},
    {"reports", "Reports & Statements", "Profit & Loss, Balance Sheet, Cash Flow and management reports"},
    {"transactions", "Transactions & Cashbook", "Money in/out registers, account balances and ledger exports"},
    {"shifts", "Shift Reports", "Till X mid-shift checks and Z end-of-day cash-up reports"},
    {"customers", "Customers & Credit", "Customer lists, credit book statements and installment schedules"},
    {"suppliers", "Suppliers & Bills", "Purchase orders, supplier bills, payment runs and creditor ageing"},
    {"products", "Products & Stock", "Product catalogues, price lists and stock sheets"},
    {"payroll", "Payroll & Team", "Payslips, bank payout files, staff directory and HR letters"},
    {"tax", "Tax & EFRIS", "VAT, WHT, EFRIS and eTIMS tax filing schedules"},
    {"screenshots", "Screenshots", "Workspace screenshots captured from VEK Desktop (Shift + J)"},
    {"documents", "Documents & Exports", "Business documents, referral statements and attached evidence"},
}};

// The position of a name is its position in the array form of the settings: [null, false] sets
// root_dir to null and auto_save to false. Moving or inserting a name changes the meaning of
// arrays already written.
constexpr std::array<const char*, 10> kSettingsFields = {
    "root_dir",    "auto_save",     "group_by_business", "group_by_month",    "save_till_receipts",
    "save_shift_reports", "save_prints", "save_downloads", "auto_print_dialog", "custom_folders"};

// The same positional rule holds here, but all seven values have to be present in the array form
// of an entry.
constexpr std::array<const char*, 7> kEntryFields = {"path",           "folder", "filename", "activity",
                                                     "activity_folder", "bytes",  "saved_at"};

// The array form of a record (values in field order) as its object form. At
// least `required` values must be given and no more than there are fields.
std::expected<Json, std::string> array_as_object(const Json& values, std::span<const char* const> fields,
                                                 size_t required, std::string_view record) {
  // The upper limit also keeps the index into the field names within bounds in the loop below. A
  // six-value array fails for a saved entry, which requires seven.
  if (values.size() < required || values.size() > fields.size()) {
    return std::unexpected(
        fmt::format("invalid length {}, expected {} with {} elements", values.size(), record, fields.size()));
  }
  Json obj = Json::object();
  // Values are paired with names from the front. A short array leaves the later keys out, so the
  // reader treats them as missing fields.
  for (size_t i = 0; i < values.size(); ++i) obj[fields[i]] = values[i];
  return obj;
}

}  // namespace

// The array is built once and shared by reference. Its order is also the order in which folders
// are created and previewed.
const std::array<ActivityKind, 12>& ActivityKind::all() {
  static const std::array<ActivityKind, 12> kAll = {
      Receipts, Invoices, Reports,  Transactions, Shifts,      Customers,
      Suppliers, Products, Payroll, Tax,          Screenshots, Documents,
  };
  return kAll;
}

// Accepts a key with outer white space and in any ASCII case, so " Receipts " is found. The match
// is otherwise exact: "receipt" gives no activity, and display names are not searched.
std::optional<ActivityKind> ActivityKind::from_key(std::string_view text) {
  std::string key(unicode::trim(text));
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (ActivityKind kind : all()) {
    if (kind.key() == key) return kind;
  }
  return std::nullopt;
}

std::string_view ActivityKind::key() const { return kActivities[value_].key; }
std::string_view ActivityKind::default_name() const { return kActivities[value_].default_name; }
std::string_view ActivityKind::description() const { return kActivities[value_].description; }

// A custom name counts only if something is left after cleaning. "///" turns into dashes, which
// are stripped at the edges, so the default name is used instead. This keeps the result from being
// empty, which would drop the activity level from the path.
std::string FilingSettings::folder_for(ActivityKind activity) const {
  auto it = custom_folders.find(std::string(activity.key()));
  if (it != custom_folders.end()) {
    std::string name = sanitize_segment(it->second);
    if (!name.empty()) return name;
  }
  return std::string(activity.default_name());
}

// Both forms go through the same checks: an array is first turned into an object, then read by
// field name. In array form even an empty list is accepted, and absent flags keep their initial
// values.
std::expected<FilingSettings, std::string> read_filing_settings(const Json& input) {
  constexpr std::string_view kRecord = "struct FilingSettings";
  Json from_array;
  // Points at either the input or the converted copy. The copy is declared outside the branch
  // because the reader goes on using it after the branch ends.
  const Json* v = &input;
  if (input.is_array()) {
    auto obj = array_as_object(input, kSettingsFields, 0, kRecord);
    if (!obj) return std::unexpected(obj.error());
    from_array = std::move(*obj);
    v = &from_array;
  }
  RecordReader r(*v, std::string(kRecord));
  FilingSettings s;
  auto given = [&](const char* key) { return v->is_object() && v->contains(key); };
  s.root_dir = r.opt_text("root_dir");
  // A flag may be missing (default true) but never null.
  auto flag = [&](const char* key, bool& out) {
    if (given(key)) out = r.boolean(key);
  };
  flag("auto_save", s.auto_save);
  flag("group_by_business", s.group_by_business);
  flag("group_by_month", s.group_by_month);
  flag("save_till_receipts", s.save_till_receipts);
  flag("save_shift_reports", s.save_shift_reports);
  flag("save_prints", s.save_prints);
  flag("save_downloads", s.save_downloads);
  flag("auto_print_dialog", s.auto_print_dialog);
  // An absent map leaves the custom folders empty, but one that is present must be an object. The
  // pointer is tested as well, since the reader may hand back none.
  if (given("custom_folders")) {
    const Json* folders = r.required("custom_folders");
    if (folders != nullptr && !folders->is_object()) {
      r.fail(fmt::format("invalid type: {}, expected a map", json::type_name(*folders)));
    } else if (folders != nullptr) {
      for (const auto& [key, name] : folders->items()) {
        // The first value that is not a string ends the loop. Keys are kept without checking them
        // against the known activities; folder_for simply does not look up unknown ones.
        if (!name.is_string()) {
          r.fail(fmt::format("invalid type: {}, expected a string", json::type_name(name)));
          break;
        }
        s.custom_folders[key] = name.get<std::string>();
      }
    }
  }
  // Field errors are collected by the reader and settled here, so partly filled settings are not
  // returned.
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return s;
}

std::expected<SavedEntry, std::string> read_saved_entry(const Json& input) {
  constexpr std::string_view kRecord = "struct SavedEntry";
  Json from_array;
  const Json* v = &input;
  if (input.is_array()) {
    auto obj = array_as_object(input, kEntryFields, kEntryFields.size(), kRecord);
    if (!obj) return std::unexpected(obj.error());
    from_array = std::move(*obj);
    v = &from_array;
  }
  RecordReader r(*v, std::string(kRecord));
  SavedEntry e;
  e.path = r.text("path");
  e.folder = r.text("folder");
  e.filename = r.text("filename");
  e.activity = r.text("activity");
  e.activity_folder = r.text("activity_folder");
  int64_t bytes = r.int64("bytes");
  // A negative size must be reported before the conversion below, where -1 would turn into the
  // largest unsigned value. The entry holding that value is discarded when finish() returns the
  // error.
  if (bytes < 0) r.fail(fmt::format("invalid value for `bytes` in {}: {}, expected a size", kRecord, bytes));
  e.bytes = static_cast<uint64_t>(bytes);
  e.saved_at = r.text("saved_at");
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return e;
}

// Reading is all or nothing: the first bad entry ends it with that entry's error, and the entries
// read before it are dropped. An empty list is valid.
std::expected<std::vector<SavedEntry>, std::string> read_saved_entries(const Json& v) {
  if (!v.is_array()) {
    return std::unexpected(fmt::format("invalid type: {}, expected a list of struct SavedEntry", json::type_name(v)));
  }
  std::vector<SavedEntry> out;
  out.reserve(v.size());
  for (const Json& item : v) {
    auto entry = read_saved_entry(item);
    if (!entry) return std::unexpected(entry.error());
    out.push_back(std::move(*entry));
  }
  return out;
}

// OrderedJson keeps the order of insertion, so the order of these assignments is the written
// order. It matches kSettingsFields and should be changed together with it.
OrderedJson to_json(const FilingSettings& s) {
  OrderedJson j = OrderedJson::object();
  // The key is written even without a root folder, as an explicit null. Both branches are
  // OrderedJson because the conditional needs one common type.
  j["root_dir"] = s.root_dir ? OrderedJson(*s.root_dir) : OrderedJson(nullptr);
  j["auto_save"] = s.auto_save;
  j["group_by_business"] = s.group_by_business;
  j["group_by_month"] = s.group_by_month;
  j["save_till_receipts"] = s.save_till_receipts;
  j["save_shift_reports"] = s.save_shift_reports;
  j["save_prints"] = s.save_prints;
  j["save_downloads"] = s.save_downloads;
  j["auto_print_dialog"] = s.auto_print_dialog;
  OrderedJson folders = OrderedJson::object();
  for (const auto& [key, name] : s.custom_folders) folders[key] = name;  // std::map: ascending bytes
  j["custom_folders"] = std::move(folders);
  return j;
}

OrderedJson to_json(const FolderPreview& p) {
  OrderedJson j = OrderedJson::object();
  j["key"] = p.key;
  j["folder_name"] = p.folder_name;
  j["default_name"] = p.default_name;
  j["description"] = p.description;
  j["path"] = p.path;
  j["exists"] = p.exists;
  return j;
}

// Fields are written in the order of kEntryFields, so the object form and the positional form list
// them alike.
OrderedJson to_json(const SavedEntry& e) {
  OrderedJson j = OrderedJson::object();
  j["path"] = e.path;
  j["folder"] = e.folder;
  j["filename"] = e.filename;
  j["activity"] = e.activity;
  j["activity_folder"] = e.activity_folder;
  j["bytes"] = e.bytes;
  j["saved_at"] = e.saved_at;
  return j;
}

OrderedJson to_json(const std::vector<SavedEntry>& entries) {
  // Starting from an explicit array makes an empty list come out as [] instead of null. Entries
  // keep the order of the vector.
  OrderedJson list = OrderedJson::array();
  for (const SavedEntry& e : entries) list.push_back(to_json(e));
  return list;
}


}  // namespace vek_core::filing
