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
  if (fs::is_directory(p, ec)) return std::unexpected(fmt::format("failed to read {}: it is a folder", shown));
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::unexpected(fmt::format("failed to read {}: {}", shown, std::strerror(errno)));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::unexpected(fmt::format("failed to read {}: read error", shown));
  return bytes;
}

}  // namespace

fs::path resolve_path(const fs::path& path) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(path, ec);
  if (ec) r = path.lexically_normal();
  if (r.has_relative_path() && r.filename().empty()) r = r.parent_path();  // a trailing "/"
  return r;
}

FileSystemService::FileSystemService(PathScope scope) : scope_(std::move(scope)) {}

bool FileSystemService::handle(Application& app, std::string_view op, Invoke& call) {
  if (!op.starts_with("fs:")) return false;
  auto answer = [&call](Reply r) { std::move(call).answer(std::move(r)); };

  if (op == "fs:read_text_file_lines_next") {
    auto rid = args::id(call, "rid");
    if (!rid) return answer(std::unexpected(rid.error())), true;
    std::shared_ptr<LineReader> reader;
    {
      std::lock_guard lock(mu_);
      auto it = readers_.find(*rid);
      if (it != readers_.end() && it->second->window == call.window()) reader = it->second;
    }
    if (!reader) return answer(std::unexpected(fmt::format("no open line reader {} in this window", *rid))), true;
    std::string line;
    if (!std::getline(reader->in, line)) {
      std::lock_guard lock(mu_);
      readers_.erase(*rid);
      return answer(OJson(nullptr)), true;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return answer(OJson(valid_utf8(line))), true;
  }

  const bool known = op == "fs:exists" || op == "fs:mkdir" || op == "fs:read_dir" || op == "fs:read_file" ||
                     op == "fs:read_text_file" || op == "fs:read_text_file_lines";
  if (!known) return false;

  auto path_arg = args::text(call, "path");
  if (!path_arg) return answer(std::unexpected(path_arg.error())), true;
  const std::string& shown = *path_arg;
  const fs::path given(shown);
  AppPaths folders = app.paths();
  for (fs::path* f : {&folders.data, &folders.config, &folders.cache, &folders.log}) *f = resolve_path(*f);
  const fs::path path = given.is_absolute() ? resolve_path(given) : fs::path();
  if (path.empty() || !scope_ || !scope_(path, folders)) {
    return answer(std::unexpected(fmt::format("path not allowed on the configured scope: {}", shown))), true;
  }

  std::error_code ec;
  if (op == "fs:exists") {
    return answer(OJson(fs::exists(path, ec))), true;
  }
  if (op == "fs:mkdir") {
    auto recursive = args::flag(call, "recursive", false);
    if (!recursive) return answer(std::unexpected(recursive.error())), true;
    if (*recursive) {
      fs::create_directories(path, ec);
    } else if (!fs::create_directory(path, ec) && !ec) {
      ec = std::make_error_code(std::errc::file_exists);
    }
    if (ec) return answer(std::unexpected(fmt::format("failed to create folder {}: {}", shown, ec.message()))), true;
    return answer(OJson(nullptr)), true;
  }
  if (op == "fs:read_dir") {
    OJson entries = OJson::array();
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code e;
      entries.push_back({{"name", valid_utf8(it->path().filename().string())},
                         {"isDirectory", it->is_directory(e)},
                         {"isFile", it->is_regular_file(e)},
                         {"isSymlink", it->is_symlink(e)}});
    }
    if (ec) return answer(std::unexpected(fmt::format("failed to read {}: {}", shown, ec.message()))), true;
    return answer(std::move(entries)), true;
  }
  if (op == "fs:read_text_file_lines") {
    auto reader = std::make_shared<LineReader>();
    reader->window = call.window();
    if (fs::is_directory(path, ec)) return answer(std::unexpected(fmt::format("failed to read {}: it is a folder", shown))), true;
    reader->in.open(path, std::ios::binary);
    if (!reader->in) return answer(std::unexpected(fmt::format("failed to read {}: {}", shown, std::strerror(errno)))), true;
    std::lock_guard lock(mu_);
    uint64_t rid = next_rid_++;
    readers_.emplace(rid, std::move(reader));
    return answer(OJson{{"rid", rid}}), true;
  }

  // Whole files are read off the main loop.
  const bool text = op == "fs:read_text_file";
  app.runtime().spawn([path, shown, text, call = std::move(call)]() mutable {
    auto bytes = read_whole(path, shown);
    if (!bytes) return std::move(call).reject(bytes.error());
    std::move(call).resolve(text ? OJson(valid_utf8(*bytes)) : OJson(base64(*bytes)));
  });
  return true;
}

}  // namespace vek_platform
