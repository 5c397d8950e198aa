// The folder tree, safe names and writing one filed document.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include <fmt/core.h>

#include "vek_core/filing.h"
#include "vek_core/unicode.h"

namespace vek_core::filing {
namespace fs = std::filesystem;

namespace {

// Counted in code points and not in bytes, so a cut cannot split a UTF-8 character.
constexpr size_t kSegmentChars = 80;
constexpr size_t kExtChars = 10;
// The highest number tried as a name suffix before the time in milliseconds is used.
constexpr int kLastCounter = 9999;

bool is_ascii_alnum(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

char32_t ascii_lower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

char32_t ascii_upper(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Covers the control characters, DEL included, and the characters Windows forbids in file names.
// Since both slashes are among them, a cleaned segment cannot add a level to a path.
bool is_unsafe_char(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  switch (c) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
      return true;
    default:
      return false;
  }
}

std::u32string decode(std::string_view text) {
  std::u32string out;
  for (size_t pos = 0; pos < text.size();) out.push_back(unicode::next_char(text, pos));
  return out;
}

std::string encode(std::u32string_view chars) {
  std::string out;
  for (char32_t c : chars) unicode::append_utf8(out, c);
  return out;
}

// Windows reserves these names in any case and with any extension, so only the part before the
// first dot is compared: "con.txt" is tested as "CON". COM1 to COM9 and LPT1 to LPT9 count too,
// while "COM10" does not, because of its length.
bool is_reserved_device_name(std::u32string_view segment) {
  std::u32string_view base = segment.substr(0, segment.find(U'.'));
  std::string upper;
  for (char32_t c : base) unicode::append_utf8(upper, ascii_upper(c));
  upper = std::string(unicode::trim(upper));
  static constexpr std::string_view kPlain[] = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view name : kPlain) {
    if (upper == name) return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
         upper[3] <= '9';
}

// The first `n` bytes of `text` when they are `n` whole, valid characters' worth.
std::optional<std::string_view> whole_prefix(std::string_view text, size_t n) {
  if (text.size() < n) return std::nullopt;
  // A continuation byte right after the cut means that the cut falls inside a character, so there
  // is no whole prefix of this length.
  if (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) return std::nullopt;
  std::string_view prefix = text.substr(0, n);
  if (!unicode::is_valid_utf8(prefix)) return std::nullopt;
  return prefix;
}

// "YYYY-MM" of a save time, when it looks like one.
std::optional<std::string> month_of(std::string_view saved_at) {
  auto prefix = whole_prefix(saved_at, 7);
  if (!prefix) return std::nullopt;
  std::u32string chars = decode(*prefix);
  // Seven bytes can hold fewer than five characters, so the length is tested before the fifth is
  // read. "2024-05-17T09:00" gives "2024-05"; "17/05/2024" gives nothing, and the month folder is
  // then left out.
  if (chars.size() < 5 || chars[4] != U'-') return std::nullopt;
  return std::string(*prefix);
}

std::string os_error(int err) { return std::error_code(err, std::generic_category()).message(); }

// Taken and Failed are kept apart because save_bytes answers them differently: it tries another
// name after the first and gives up after the second.
enum class Created { Ok, Taken, Failed };

// Creates `target` only when nothing (not even a dangling link) is there, and
// writes the bytes. A failed write removes the half-written file again.
Created create_exclusive(const fs::path& target, std::string_view bytes, int& err) {
  // O_EXCL makes the check and the creation one step, so no other process can slip a file in
  // between. The mode 0666 is narrowed by the process umask.
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    err = errno;
    return err == EEXIST ? Created::Taken : Created::Failed;
  }
  size_t done = 0;
  // write() may accept fewer bytes than asked for, so the loop carries on from where it stopped.
  // An interrupted call is simply repeated. Empty content skips the loop and leaves an empty file.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The error number is saved first, because close and unlink may overwrite errno.
      err = errno;
      ::close(fd);
      ::unlink(target.c_str());
      return Created::Failed;
    }
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only on close, so an error here also counts as a
  // failed save.
  if (::close(fd) != 0) {
    err = errno;
    ::unlink(target.c_str());
    return Created::Failed;
  }
  return Created::Ok;
}

int64_t epoch_millis() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  return ms < 0 ? 0 : ms;
}

}  // namespace

// Cleans one path segment: " Shop: A/B.. " becomes "Shop- A-B". The result is empty when nothing
// usable remains, as with "..", so each caller needs a fallback or has to skip the level.
std::string sanitize_segment(std::string_view text) {
  // Unsafe characters become "-", then white-space runs become one space.
  std::u32string s;
  bool gap = false;
  for (char32_t c : decode(text)) {
    // This replacement comes before the white-space test, so a tab or line break, being a control
    // character, turns into "-" and not into a space.
    if (is_unsafe_char(c)) c = U'-';
    if (unicode::is_white_space(c)) {
      gap = true;
      continue;
    }
    // A space is written only when another character follows, which drops white space at both ends
    // and shrinks inner runs to one space.
    if (gap && !s.empty()) s.push_back(U' ');
    gap = false;
    s.push_back(c);
  }
  auto edge = [](char32_t c) { return c == U' ' || c == U'-' || c == U'.'; };
  size_t start = 0;
  while (start < s.size() && edge(s[start])) ++start;
  size_t end = s.size();
  while (end > start && edge(s[end - 1])) --end;
  s = s.substr(start, end - start);
  if (s.empty()) return {};
  if (s.size() > kSegmentChars) s.resize(kSegmentChars);
  // The cut can leave a trailing dot or space; a trailing "-" may stay.
  while (!s.empty() && (s.back() == U'.' || s.back() == U' ')) s.pop_back();
  // The underscore changes the base name, so "CON" becomes "_CON" and is no longer a device name.
  if (is_reserved_device_name(s)) return "_" + encode(s);
  return encode(s);
}

// Always returns a name with an extension. "C:\docs\Report.PDF" loses its folders, is split into
// "Report" and "PDF", and comes out as "Report.pdf".
std::string sanitize_filename(std::string_view name, std::string_view fallback, std::string_view default_ext) {
  size_t slash = name.find_last_of("/\\");
  std::string_view base = unicode::trim(slash == std::string_view::npos ? name : name.substr(slash + 1));

  std::string fallback_ext;
  // Leading dots are skipped, so ".pdf" and "pdf" mean the same default. If no letter or digit is
  // left, "html" is used.
  size_t lead = default_ext.find_first_not_of('.');
  for (char c : default_ext.substr(lead == std::string_view::npos ? default_ext.size() : lead)) {
    if (fallback_ext.size() == kExtChars) break;
    if (is_ascii_alnum(static_cast<unsigned char>(c))) fallback_ext.push_back(static_cast<char>(ascii_lower(c)));
  }
  if (fallback_ext.empty()) fallback_ext = "html";

  std::string_view stem = base;
  std::string ext = fallback_ext;
  size_t dot = base.rfind('.');
  // A dot at the very start does not begin an extension: ".env" is all stem and, with the default
  // "html", becomes "env.html".
  if (dot != std::string_view::npos && dot > 0) {
    std::string_view own = base.substr(dot + 1);
    // A suffix that is too long or holds other characters stays part of the stem, so "v1.final
    // draft" becomes "v1.final draft.html".
    bool usable = !own.empty() && own.size() <= kExtChars;
    for (char c : own) usable = usable && is_ascii_alnum(static_cast<unsigned char>(c));
    if (usable) {
      stem = base.substr(0, dot);
      ext.clear();
      for (char c : own) ext.push_back(static_cast<char>(ascii_lower(c)));
    }
  }

  std::string safe = sanitize_segment(stem);
  if (safe.empty()) safe = sanitize_segment(fallback);
  if (safe.empty()) safe = "document";
  return safe + "." + ext;
}

fs::path resolve_root(const FilingSettings& settings, const fs::path& documents_dir) {
  if (settings.root_dir) {
    std::string_view trimmed = unicode::trim(*settings.root_dir);
    if (!trimmed.empty()) return fs::path(std::string(trimmed));
  }
  return documents_dir / "Corvessa";
}

namespace {

// The level is left out when grouping is off, no name is given or the name cleans to nothing.
// Previews and real saves both use this function, so they agree on the path.
fs::path business_level(const fs::path& root, const FilingSettings& settings,
                        const std::optional<std::string>& business_name) {
  fs::path dir = root;
  if (business_name && settings.group_by_business) {
    std::string segment = sanitize_segment(*business_name);
    if (!segment.empty()) dir /= segment;
  }
  return dir;
}

}  // namespace

// Levels are root, business, activity and month, where business and month are optional. A month
// that cleans to nothing is skipped in the same way as a business name.
fs::path resolve_activity_dir(const fs::path& root, const FilingSettings& settings,
                              const std::optional<std::string>& business_name, ActivityKind activity,
                              const std::optional<std::string>& month) {
  fs::path dir = business_level(root, settings, business_name) / settings.folder_for(activity);
  if (month && settings.group_by_month) {
    std::string segment = sanitize_segment(*month);
    if (!segment.empty()) dir /= segment;
  }
  return dir;
}

// Reads the disk but creates nothing. Paths stop at the activity folder, even when months are
// grouped.
std::vector<FolderPreview> preview_structure(const fs::path& root, const FilingSettings& settings,
                                             const std::optional<std::string>& business_name,
                                             const std::optional<std::string>&) {
  fs::path base = business_level(root, settings, business_name);
  std::vector<FolderPreview> out;
  for (ActivityKind kind : ActivityKind::all()) {
    FolderPreview p;
    p.key = kind.key();
    p.folder_name = settings.folder_for(kind);
    p.default_name = kind.default_name();
    p.description = kind.description();
    fs::path dir = base / p.folder_name;
    p.path = path_text(dir);
    std::error_code ec;
    // With an error code argument this call does not throw; a folder that cannot be examined is
    // shown as not existing.
    p.exists = fs::is_directory(dir, ec);
    out.push_back(std::move(p));
  }
  return out;
}

std::expected<std::vector<FolderPreview>, std::string> ensure_structure(
    const fs::path& root, const FilingSettings& settings, const std::optional<std::string>& business_name,
    const std::optional<std::string>& month) {
  // Folders that already exist are not an error, so the whole function can be repeated. On a
  // failure it stops, and the folders made before it stay.
  auto create = [](const fs::path& dir) -> std::expected<void, std::string> {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return std::unexpected(fmt::format("Couldn't create {}: {}", path_text(dir), ec.message()));
    return {};
  };
  if (auto made = create(root); !made) return std::unexpected(made.error());
  for (ActivityKind kind : ActivityKind::all()) {
    if (auto made = create(resolve_activity_dir(root, settings, business_name, kind, month)); !made) {
      return std::unexpected(made.error());
    }
  }
  // The preview is taken after creation, so its exists flags describe the new state.
  return preview_structure(root, settings, business_name, month);
}

// Classifies the document, makes its folder, builds a name and then claims a free one by creating
// the file. The activity must be known first, because both the folder and the fallback name depend
// on it.
std::expected<SavedEntry, std::string> save_bytes(const fs::path& root, const FilingSettings& settings,
                                                  const SaveRequest& request) {
  ActivityKind kind = classify_activity(request.activity, request.route, request.suggested_name, request.title);
  fs::path folder = resolve_activity_dir(root, settings, request.business_name, kind, month_of(request.saved_at));

  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return std::unexpected(fmt::format("Couldn't create folder {}: {}", path_text(folder), ec.message()));

  // Gives a fallback such as "receipts-2024-05-17" for a suggested name with nothing usable in it.
  // A save time without ten whole bytes of valid text gives "receipts-today".
  auto date = whole_prefix(request.saved_at, 10);
  std::string fallback = fmt::format("{}-{}", kind.key(), date ? *date : std::string_view("today"));
  std::string filename = sanitize_filename(request.suggested_name, fallback, request.default_ext);

  // Splitting at the last dot puts the counter before the extension: a taken "Report.pdf" is
  // followed by "Report-2.pdf". The extension part keeps its dot.
  size_t dot = filename.rfind('.');
  std::string stem = dot == std::string::npos ? filename : filename.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : filename.substr(dot);

  // Each candidate is claimed with O_EXCL, so a clash with a file that appears
  // meanwhile moves on to the next name instead of replacing it.
  fs::path target = folder / filename;
  int err = 0;
  Created result = create_exclusive(target, request.bytes, err);
  // Numbering starts at 2 because the plain name counts as the first. The loop goes on only while
  // names are taken; any other error ends it at once.
  for (int n = 2; result == Created::Taken && n <= kLastCounter; ++n) {
    target = folder / fmt::format("{}-{}{}", stem, n, ext);
    result = create_exclusive(target, request.bytes, err);
  }
  // Last resort: the time in milliseconds, counting on while that is taken too.
  for (int64_t ms = epoch_millis(), tries = 0; result == Created::Taken && tries < 1000; ++ms, ++tries) {
    target = folder / fmt::format("{}-{}{}", stem, ms, ext);
    result = create_exclusive(target, request.bytes, err);
  }
  // Reached with a real failure or with every candidate taken. The message names the last path
  // tried, and err belongs to that same attempt.
  if (result != Created::Ok) {
    return std::unexpected(fmt::format("Couldn't save {}: {}", path_text(target), os_error(err)));
  }

  SavedEntry entry;
  entry.path = path_text(target);
  entry.folder = path_text(folder);
  // Taken from the path actually written, since a counter may have been added to the name chosen
  // earlier.
  entry.filename = path_text(target.filename());
  entry.activity = kind.key();
  entry.activity_folder = settings.folder_for(kind);
  entry.bytes = request.bytes.size();
  entry.saved_at = request.saved_at;
  return entry;
}

}  // namespace vek_core::filing
