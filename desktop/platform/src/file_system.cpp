/*
 * Answers the page's file calls, each confined to what a PathScope accepts. handle() sends an
 * operation through scoped_path(), which resolves the "path" argument, and then either answers at
 * once from run() or spawns a whole-file read on the runtime that settles the call later. Reading
 * by lines is a session: run() opens a LineReader and gives out a rid, and next_line() takes that
 * rid until the file ends. The table of open readers is shared, so mu_ guards it.
 */
#include "vek_platform/file_system.h"

#include <glib.h>

#include <cerrno>
#include <cstring>

#include <fmt/core.h>

#include "service_args.h"

namespace vek_platform {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

namespace {

// Bad bytes become U+FFFD, because nlohmann's dump throws by default on text that is not UTF-8.
// The size is passed so that a zero byte does not end the text early.
std::string valid_utf8(const std::string& s) {
  gchar* fixed = g_utf8_make_valid(s.data(), static_cast<gssize>(s.size()));
  std::string out(fixed);
  g_free(fixed);
  return out;
}

std::string base64(const std::string& bytes) {
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(text);
  g_free(text);
  return out;
}

std::expected<std::string, std::string> read_whole(const fs::path& p, const std::string& shown) {
  std::error_code ec;
  // On Linux an ifstream opens a folder without complaint and fails only when read, so folders are
  // turned away first.
  if (fs::is_directory(p, ec)) return std::unexpected(fmt::format("failed to read {}: it is a folder", shown));
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::unexpected(fmt::format("failed to read {}: {}", shown, std::strerror(errno)));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::unexpected(fmt::format("failed to read {}: read error", shown));
  return bytes;
}

}  // namespace

// Links and ".." are resolved for the part of the path that exists and the rest is tidied as text,
// so a file still to be made resolves too. With nothing on disk, "/a/b/../c/" ends as "/a/c"; "/"
// has no relative part and stays as it is.
fs::path resolve_path(const fs::path& path) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(path, ec);
  if (ec) r = path.lexically_normal();
  if (r.has_relative_path() && r.filename().empty()) r = r.parent_path();  // a trailing "/"
  return r;
}

FileSystemService::FileSystemService(PathScope scope) : scope_(std::move(scope)) {}

std::expected<fs::path, std::string> FileSystemService::scoped_path(Application& app, const Invoke& call) const {
  auto given = args::text(call, "path");
  if (!given) return std::unexpected(given.error());
  AppPaths folders = app.paths();
  // The app's folders are resolved in the same way as the given path, on a copy, so the scope
  // compares like with like.
  for (fs::path* f : {&folders.data, &folders.config, &folders.cache, &folders.log}) *f = resolve_path(*f);
  // A relative path becomes an empty one and is refused below, as is every path when no scope is
  // set.
  const fs::path path = fs::path(*given).is_absolute() ? resolve_path(*given) : fs::path();
  if (path.empty() || !scope_ || !scope_(path, folders)) {
    return std::unexpected(fmt::format("path not allowed on the configured scope: {}", *given));
  }
  return path;
}

Reply FileSystemService::next_line(const Invoke& call) {
  auto rid = args::id(call, "rid");
  if (!rid) return std::unexpected(rid.error());
  // The lock covers only the lookup; the shared pointer keeps the reader alive while it reads. A
  // rid opened by another window gets the same error as an unknown one.
  std::shared_ptr<LineReader> reader;
  {
    std::lock_guard lock(mu_);
    auto it = readers_.find(*rid);
    if (it != readers_.end() && it->second->window == call.window()) reader = it->second;
  }
  if (!reader) return std::unexpected(fmt::format("no open line reader {} in this window", *rid));
  std::string line;
  // Null marks the end, which an empty line ("") does not, and the rid is unknown from then on. A
  // last line without a newline is still returned first.
  if (!std::getline(reader->in, line)) {
    std::lock_guard lock(mu_);
    readers_.erase(*rid);
    return OJson(nullptr);
  }
  // Lines split at "\n", so "ab\r\n" arrives here as "ab\r" and is answered as "ab".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return OJson(valid_utf8(line));
}

Reply FileSystemService::run(std::string_view op, const fs::path& path, const Invoke& call) {
  const std::string& shown = call.args()["path"].get_ref<const std::string&>();
  std::error_code ec;
  if (op == "fs:exists") return OJson(fs::exists(path, ec));
  if (op == "fs:mkdir") {
    auto recursive = args::flag(call, "recursive", false);
    if (!recursive) return std::unexpected(recursive.error());
    // create_directories accepts a folder that is already there. create_directory returns false
    // without an error in that case, and the plain form turns this into file_exists.
    if (*recursive) {
      fs::create_directories(path, ec);
    } else if (!fs::create_directory(path, ec) && !ec) {
      ec = std::make_error_code(std::errc::file_exists);
    }
    if (ec) return std::unexpected(fmt::format("failed to create folder {}: {}", shown, ec.message()));
    return OJson(nullptr);
  }
  if (op == "fs:read_dir") {
    OJson entries = OJson::array();
    // An error while listing ends the loop and refuses the whole listing. The separate `e` lets an
    // entry that vanishes meanwhile read as false without stopping it. A link to a folder is both
    // isDirectory and isSymlink, since the first follows links.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code e;
      entries.push_back({{"name", valid_utf8(it->path().filename().string())},
                         {"isDirectory", it->is_directory(e)},
                         {"isFile", it->is_regular_file(e)},
                         {"isSymlink", it->is_symlink(e)}});
    }
    if (ec) return std::unexpected(fmt::format("failed to read {}: {}", shown, ec.message()));
    return entries;
  }
  // fs:read_text_file_lines
  auto reader = std::make_shared<LineReader>();
  reader->window = call.window();
  if (fs::is_directory(path, ec)) return std::unexpected(fmt::format("failed to read {}: it is a folder", shown));
  reader->in.open(path, std::ios::binary);
  if (!reader->in) return std::unexpected(fmt::format("failed to read {}: {}", shown, std::strerror(errno)));
  std::lock_guard lock(mu_);
  uint64_t rid = next_rid_++;
  readers_.emplace(rid, std::move(reader));
  return OJson{{"rid", rid}};
}

// False means the operation is not one of these and `call` is untouched; on true the call has been
// settled or handed to the runtime.
bool FileSystemService::handle(Application& app, std::string_view op, Invoke& call) {
  if (op == "fs:read_text_file_lines_next") {
    // std::move is only a cast here, so next_line() still reads a whole call. No path check is
    // needed: the path passed it when the reader was opened.
    std::move(call).answer(next_line(call));
    return true;
  }
  const bool whole_file = op == "fs:read_file" || op == "fs:read_text_file";
  const bool known = whole_file || op == "fs:exists" || op == "fs:mkdir" || op == "fs:read_dir" ||
                     op == "fs:read_text_file_lines";
  if (!known) return false;
  auto path = scoped_path(app, call);
  if (!path) {
    std::move(call).reject(path.error());
    return true;
  }
  if (!whole_file) {
    std::move(call).answer(run(op, *path, call));
    return true;
  }
  // Whole files are read off the main loop.
  const bool text = op == "fs:read_text_file";
  // The task owns its path and call, as this frame is gone when it runs. Raw bytes cannot travel
  // in JSON, so they go as base64: "Man" becomes "TWFu".
  app.runtime().spawn([path = *path, text, call = std::move(call)]() mutable {
    auto bytes = read_whole(path, call.args()["path"].get<std::string>());
    if (!bytes) return std::move(call).reject(bytes.error());
    std::move(call).resolve(text ? OJson(valid_utf8(*bytes)) : OJson(base64(*bytes)));
  });
  return true;
}

}  // namespace vek_platform
