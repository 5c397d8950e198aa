/*
 * Exercises the autostart service both through its commands and by direct calls, with the entry
 * written below a temporary folder. What the service wrote is read back with GLib's key file and
 * shell parsers, so the checks concern what a launcher would see and not the raw text of the file.
 */
#include "vek_platform/autostart.h"

#include <glib.h>

#include <gtest/gtest.h>

#include "support/fake_app.h"
#include "temp_dir.h"

namespace {

using namespace vek_platform;
using vek_platform_test::FakeApp;

// The argument list a desktop launcher makes of the entry's Exec key.
std::vector<std::string> exec_argv(const std::filesystem::path& entry) {
  // An entry that cannot be loaded, has no Exec key or does not parse gives an empty list, so the
  // failure shows up in the caller's comparison.
  GKeyFile* file = g_key_file_new();
  std::vector<std::string> argv;
  if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
    gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
    gchar** parsed = nullptr;
    // A launcher turns the field code "%%" into "%" before it splits the line.
    std::string line = exec != nullptr ? exec : "";
    // Erasing one sign and searching on from at + 1 steps past the sign that is kept, so "%%%%"
    // becomes "%%" and not "%".
    for (size_t at = line.find("%%"); at != std::string::npos; at = line.find("%%", at + 1)) line.erase(at, 1);
    if (exec != nullptr && g_shell_parse_argv(line.c_str(), nullptr, &parsed, nullptr)) {
      for (gchar** p = parsed; *p != nullptr; ++p) argv.emplace_back(*p);
      g_strfreev(parsed);
    }
    g_free(exec);
  }
  g_key_file_free(file);
  return argv;
}

// Reads one key of the entry, unescaped by GLib. A missing file or key gives an empty string, the
// same as an empty value.
std::string key(const std::filesystem::path& entry, const char* name) {
  GKeyFile* file = g_key_file_new();
  std::string value;
  if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
    if (gchar* v = g_key_file_get_string(file, "Desktop Entry", name, nullptr)) {
      value = v;
      g_free(v);
    }
  }
  g_key_file_free(file);
  return value;
}

TEST(Autostart, EnableWritesAnEntryThatStartsTheProgramAndDisableRemovesIt) {
  vek_test::TempDir dir;
  FakeApp app(dir.path(), "com.example.till");
  // The checks below expect the last of these to be the one written to icon.png.
  app.mutable_context().icons = {"small png", "large png"};
  // Quotes, dollars, backslashes and spaces survive the trip through the entry.
  const std::string exe = (dir / "my \"till\" $HOME\\bin 100%").string();
  AutostartService service({.executable = exe, .folder = dir / "autostart"});
  const auto entry = dir / "autostart" / "com.example.till.desktop";

  auto enabled = app.call(service, "autostart:is_enabled");
  // The outer value says whether an answer came at all, the inner one whether it is a value or an
  // error; both are checked before value() is read.
  ASSERT_TRUE(enabled && *enabled);
  EXPECT_EQ(enabled->value(), false);
  ASSERT_TRUE(*app.call(service, "autostart:enable"));
  EXPECT_EQ(app.call(service, "autostart:is_enabled")->value(), true);

  EXPECT_EQ(exec_argv(entry), std::vector<std::string>{exe});
  EXPECT_EQ(key(entry, "Type"), "Application");
  EXPECT_EQ(key(entry, "Name"), "Example App");
  EXPECT_EQ(key(entry, "Icon"), (app.paths().data / "icon.png").string());
  EXPECT_EQ(vek_test::read_file(app.paths().data / "icon.png"), "large png");

  ASSERT_TRUE(*app.call(service, "autostart:disable"));
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_EQ(app.call(service, "autostart:is_enabled")->value(), false);
  EXPECT_TRUE(*app.call(service, "autostart:disable"));  // nothing there is fine
}

TEST(Autostart, HiddenEntryCountsAsOffAndTheDefaultFolderFollowsXdg) {
  vek_test::TempDir dir;
  FakeApp app(dir.path(), "com.example.till");
  AutostartService service({.executable = "/opt/till/till", .folder = std::nullopt});
  const auto entry = std::filesystem::path(g_get_user_config_dir()) / "autostart" / "com.example.till.desktop";
  // Without a folder only the path is asked for; enabling is left to the second service, whose
  // folder is temporary.
  EXPECT_EQ(service.entry_path(app), entry);

  AutostartService here({.executable = "/opt/till/till", .folder = dir / "autostart"});
  ASSERT_TRUE(here.enable(app));
  // The appended line falls into the last group of the file, so this relies on "Desktop Entry"
  // being last and the file ending in a line break.
  vek_test::write_file(dir / "autostart" / "com.example.till.desktop",
                       vek_test::read_file(dir / "autostart" / "com.example.till.desktop") + "Hidden=true\n");
  EXPECT_FALSE(here.is_enabled(app));
}

TEST(Autostart, PathsWithLineBreaksAreRefused) {
  // A raw line break would end the Exec value in a key file, so quoting gives no result instead of
  // a cut-off command.
  EXPECT_FALSE(desktop_exec_quote("/tmp/a\nb"));
  EXPECT_EQ(desktop_exec_quote("/usr/bin/till"), "\"/usr/bin/till\"");
}

}  // namespace
