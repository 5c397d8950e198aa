#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/json.h"
#include "vek_core/unicode.h"

namespace vek_core::till {
struct LocalSale;
}
namespace vek_core::print::documents {
struct ShiftReport;
}

// Document filing rules: the activities, the user's filing settings, the folder
// tree (root / business / activity / month), safe names, writing one document
// without ever replacing another, and the HTML pages of receipts and shift
// reports. Pure except for folder creation, existence tests and `save_bytes`.
namespace vek_core::filing {

// One of the twelve activities every filed document belongs to, in their fixed
// folder order.
class ActivityKind {
 public:
  enum Value : uint8_t {
    Receipts,
    Invoices,
    Reports,
    Transactions,
    Shifts,
    Customers,
    Suppliers,
    Products,
    Payroll,
    Tax,
    Screenshots,
    Documents,
  };

  constexpr ActivityKind(Value v) : value_(v) {}
  constexpr Value value() const { return value_; }
  bool operator==(const ActivityKind&) const = default;

  // The twelve activities in folder order.
  static const std::array<ActivityKind, 12>& all();
  // The activity whose key equals the text trimmed of white space and with ASCII
  // letters lower-cased; none for any other text.
  static std::optional<ActivityKind> from_key(std::string_view text);

  std::string_view key() const;
  std::string_view default_name() const;
  std::string_view description() const;

 private:
  Value value_;
};

// The user's filing choices. An empty JSON object reads as these defaults.
struct FilingSettings {
  std::optional<std::string> root_dir;
  bool auto_save = true;
  bool group_by_business = true;
  bool group_by_month = true;
  bool save_till_receipts = true;
  bool save_shift_reports = true;
  bool save_prints = true;
  bool save_downloads = true;
  bool auto_print_dialog = true;
  // Folder names chosen by the user, keyed by activity key (ascending byte order).
  std::map<std::string, std::string> custom_folders;

  // The folder name in use for the activity: the sanitised custom name when it
  // leaves something, else the default name unchanged.
  std::string folder_for(ActivityKind activity) const;

  bool operator==(const FilingSettings&) const = default;
};

// One activity folder as the settings page lists it (never the month level).
struct FolderPreview {
  std::string key;
  std::string folder_name;
  std::string default_name;
  std::string description;
  std::string path;
  bool exists = false;

  bool operator==(const FolderPreview&) const = default;
};

// The record of one filed (or explicitly saved) document.
struct SavedEntry {
  std::string path;
  std::string folder;
  std::string filename;
  std::string activity;
  std::string activity_folder;
  uint64_t bytes = 0;
  std::string saved_at;

  bool operator==(const SavedEntry&) const = default;
};

// Strict readers: an object (unknown keys ignored) or the array of values in
// field order. Settings fill missing fields with defaults; every SavedEntry field
// is required. Errors name "struct FilingSettings" / "struct SavedEntry".
std::expected<FilingSettings, std::string> read_filing_settings(const json::Json& v);
std::expected<SavedEntry, std::string> read_saved_entry(const json::Json& v);
// A list of entries; one bad element fails the whole list.
std::expected<std::vector<SavedEntry>, std::string> read_saved_entries(const json::Json& v);

// Written forms: keys in declared order; write compactly with `json::dump_ordered`.
json::OrderedJson to_json(const FilingSettings& s);
json::OrderedJson to_json(const FolderPreview& p);
json::OrderedJson to_json(const SavedEntry& e);
json::OrderedJson to_json(const std::vector<SavedEntry>& entries);

// A path as UTF-8 text, invalid byte sequences replaced by U+FFFD.
using unicode::path_text;

// ---- Folder tree and safe names ----

// The trimmed `root_dir` taken as a path when it leaves text, else
// `documents_dir` / "Corvessa". Nothing is expanded or checked.
std::filesystem::path resolve_root(const FilingSettings& settings, const std::filesystem::path& documents_dir);

// root [/ business] / activity folder [/ month]; the business and month levels
// appear only when their grouping is on and the name sanitises to something.
std::filesystem::path resolve_activity_dir(const std::filesystem::path& root, const FilingSettings& settings,
                                           const std::optional<std::string>& business_name,
                                           ActivityKind activity, const std::optional<std::string>& month);

// The twelve previews in activity order; a folder that cannot be examined
// counts as missing. Never fails.
std::vector<FolderPreview> preview_structure(const std::filesystem::path& root, const FilingSettings& settings,
                                             const std::optional<std::string>& business_name,
                                             const std::optional<std::string>& month);

// Creates the root and the twelve activity folders (with the month level when
// on), then previews them. Error: "Couldn't create {}: {}"; folders made stay.
std::expected<std::vector<FolderPreview>, std::string> ensure_structure(
    const std::filesystem::path& root, const FilingSettings& settings,
    const std::optional<std::string>& business_name, const std::optional<std::string>& month);

// One safe path component of at most 81 characters, or empty when nothing
// usable remains. Output is always valid UTF-8.
std::string sanitize_segment(std::string_view text);

// A safe "stem.ext" file name from the last component of `name`; the stem falls
// back to `fallback`, then "document"; the extension to `default_ext`, then "html".
std::string sanitize_filename(std::string_view name, std::string_view fallback, std::string_view default_ext);

// ---- Filing one document ----

struct SaveRequest {
  std::string bytes;
  std::string suggested_name;
  std::string default_ext;
  std::string saved_at;  // RFC 3339 UTC text; gives the month and the fallback date
  std::optional<std::string> activity;
  std::optional<std::string> route;
  std::optional<std::string> title;
  std::optional<std::string> business_name;
};

// Writes the document into its activity folder under a name nobody holds yet
// (numbered "-2", "-3", ... on clashes); never replaces an existing file.
// Errors: "Couldn't create folder {}: {}", "Couldn't save {}: {}".
std::expected<SavedEntry, std::string> save_bytes(const std::filesystem::path& root, const FilingSettings& settings,
                                                  const SaveRequest& request);

// The activity a document belongs to: the named activity when it is a key, else
// the first matching name/title rule, else route rule, else `Documents`.
ActivityKind classify_activity(const std::optional<std::string>& activity, const std::optional<std::string>& route,
                               const std::optional<std::string>& name, const std::optional<std::string>& title);

// ---- HTML pages ----

// Text safe inside HTML elements and quoted attributes (& < > " ').
std::string esc_html(std::string_view text);

// A standalone 80 mm receipt page of a till sale. `header`/`footer` replace the
// business name and "Thank you!" when they hold more than white space; a null
// `fiscal` means no fiscal data. Never fails.
std::string render_sale_receipt_html(const till::LocalSale& sale, std::string_view business_name,
                                     std::string_view printed_at, const std::optional<std::string>& header,
                                     const std::optional<std::string>& footer);

// A standalone 80 mm X or Z report page ("z"/"Z" alone makes a Z report). Never fails.
std::string render_shift_report_html(const print::documents::ShiftReport& report);

}  // namespace vek_core::filing
