/*
 * Switches launch at login on and off by writing or deleting a desktop entry named after the
 * application's identifier. The file on disk is the only record of the setting, so each query
 * reads it again. Enabling builds the entry from the executable's path, the application's name and
 * an icon copied to the data folder, and puts it in place by rename so that a half-written entry
 * never stands under the final name.
 */
#include "vek_platform/autostart.h"

#include <glib.h>
#include <unistd.h>

#include <fstream>

#include <fmt/core.h>

namespace vek_platform {

namespace fs = std::filesystem;

namespace {

// Writes `text` to a file beside `target`, then renames it over `target`.
std::expected<void, std::string> write_replacing(const fs::path& target, const std::string& text) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) return std::unexpected(ec.message());
  fs::path temp = target;
  // Staying in the target's folder keeps the rename within one file system, and the process id
  // keeps two running copies from writing to the same temporary file.
  temp += fmt::format(".{}.tmp", ::getpid());
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered bytes out now, so the check below also catches a write that fails late, as
    // on a full disk.
    out.flush();
    if (!out) return std::unexpected(fmt::format("cannot write {}", temp.string()));
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp);
    return std::unexpected(ec.message());
  }
  return {};
}

// A value of a desktop entry's string type: no line breaks, backslashes escaped.
std::string entry_value(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n' || c == '\r') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Builds the quoted program path for an Exec line in two passes, or nothing if the path holds a
// control character. With /opt/a$b the first pass gives "/opt/a\$b" and the second "/opt/a\\$b"; a
// single backslash in the path therefore ends up as four.
std::optional<std::string> desktop_exec_quote(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // A percent sign starts a field code in Exec, so a literal one is doubled.
    if (c == '%') {
      quoted += "%%";
      continue;
    }
    quoted += c;
  }
  quoted += '"';
  // The Exec value is itself a string value, whose backslashes are escaped again.
  std::string out;
  for (char c : quoted) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Nothing is returned when there is no icon or it can't be written; `enable` then leaves out the
// Icon line and carries on.
std::optional<fs::path> install_icon_file(const Application& app) {
  const auto& icons = app.context().icons;
  if (icons.empty()) return std::nullopt;
  const fs::path target = app.paths().data / "icon.png";
  // The last icon is the largest.
  if (!write_replacing(target, icons.back())) return std::nullopt;
  return target;
}

AutostartService::AutostartService() : AutostartService(Options{}) {}

AutostartService::AutostartService(Options options) : options_(std::move(options)) {}

fs::path AutostartService::entry_path(const Application& app) const {
  fs::path folder = options_.folder ? *options_.folder : fs::path(g_get_user_config_dir()) / "autostart";
  return folder / (app.context().identifier + ".desktop");
}

std::expected<void, std::string> AutostartService::enable(const Application& app) const {
  auto fail = [](const std::string& why) {
    return std::unexpected(fmt::format("failed to enable launch at login: {}", why));
  };
  fs::path exe = options_.executable.value_or(fs::path());
  // An unset or empty option means the running program, found through its /proc link.
  if (exe.empty()) {
    std::error_code ec;
    exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fail(ec.message());
  }
  auto exec = desktop_exec_quote(exe.string());
  if (!exec) return fail("the program's path cannot be written in a desktop entry");
  std::string entry = "[Desktop Entry]\nType=Application\n";
  entry += fmt::format("Name={}\n", entry_value(app.context().name));
  entry += fmt::format("Exec={}\n", *exec);
  if (auto icon = install_icon_file(app)) entry += fmt::format("Icon={}\n", entry_value(icon->string()));
  entry += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
  if (auto written = write_replacing(entry_path(app), entry); !written) return fail(written.error());
  return {};
}

std::expected<void, std::string> AutostartService::disable(const Application& app) const {
  std::error_code ec;
  // Removing a file that doesn't exist sets no error, so disabling twice succeeds.
  fs::remove(entry_path(app), ec);
  if (ec) return std::unexpected(fmt::format("failed to disable launch at login: {}", ec.message()));
  return {};
}

bool AutostartService::is_enabled(const Application& app) const {
  GKeyFile* file = g_key_file_new();
  // A missing or unparsable file counts as disabled. An absent Hidden key reads as false, so the
  // entry `enable` writes counts as enabled, while one marked Hidden=true counts as disabled
  // though the file exists.
  bool enabled = g_key_file_load_from_file(file, entry_path(app).c_str(), G_KEY_FILE_NONE, nullptr) &&
                 !g_key_file_get_boolean(file, "Desktop Entry", "Hidden", nullptr);
  g_key_file_free(file);
  return enabled;
}

// Answering consumes `call`, so each known operation answers it once. For an unknown operation the
// call is left untouched and false tells the caller it is still unanswered.
bool AutostartService::handle(Application& app, std::string_view op, Invoke& call) {
  if (op == "autostart:enable") {
    auto r = enable(app);
    // Success is answered with JSON null, failure with the error text.
    std::move(call).answer(r ? Reply(nullptr) : Reply(std::unexpected(r.error())));
  } else if (op == "autostart:disable") {
    auto r = disable(app);
    std::move(call).answer(r ? Reply(nullptr) : Reply(std::unexpected(r.error())));
  } else if (op == "autostart:is_enabled") {
    std::move(call).resolve(is_enabled(app));
  } else {
    return false;
  }
  return true;
}

}  // namespace vek_platform
