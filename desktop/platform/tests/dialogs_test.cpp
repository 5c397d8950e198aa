// File dialogs and the message box on a real display, answered the way a user
// would: the test finds the dialog on screen and responds to it.
#include "vek_platform/dialogs.h"

#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include "support/fake_app.h"
#include "temp_dir.h"

namespace {

using namespace vek_platform;
using vek_platform_test::FakeApp;

// The dialog of `type` now on screen, or null.
GtkWidget* on_screen(GType type) {
  // If several dialogs match, the last one in GTK's list wins. Only the list is freed; the widgets
  // still belong to GTK, so the result must not be used once its dialog is destroyed.
  GtkWidget* found = nullptr;
  GList* tops = gtk_window_list_toplevels();
  for (GList* t = tops; t != nullptr; t = t->next) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(t->data, type) && gtk_widget_get_visible(GTK_WIDGET(t->data))) {
      found = GTK_WIDGET(t->data);
    }
  }
  g_list_free(tops);
  return found;
}

// Each test gets its own folder, app and service. The app is built on the folder's path, so dir
// has to stay declared before it; it is then also destroyed after it.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so without a display these tests count
    // as skipped and not as failed.
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  }

  GtkWidget* wait_for(GType type) {
    GtkWidget* w = nullptr;
    // The condition stores the widget as it tests it, so w holds the dialog as soon as pump stops.
    // After ten seconds without one it is still null, which callers must check.
    app.pump([&] { return (w = on_screen(type)) != nullptr; }, std::chrono::seconds(10));
    return w;
  }

  vek_test::TempDir dir;
  FakeApp app{dir.path()};
  DialogService service;
};

// The names are copied out before the list is freed; the filters themselves stay with the chooser.
std::vector<std::string> filter_names(GtkFileChooser* chooser) {
  std::vector<std::string> names;
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  for (GSList* f = filters; f != nullptr; f = f->next) names.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
  g_slist_free(filters);
  return names;
}

TEST_F(Dialogs, SaveStartsAtTheDefaultPathAndAnswersTheChosenPath) {
  // start hands back a slot that fills later, so the test can act on the open dialog while the
  // command is still waiting.
  auto reply = app.start(service, "dialog:save",
                         {{"title", "Export SQL Backup / Migration File"},
                          {"defaultPath", (dir / "vek-backup-2026-12-16.sql").string()},
                          {"filters", {{{"name", "SQL Backup"}, {"extensions", {"sql"}}}}}});
  ASSERT_TRUE(reply);
  GtkWidget* dialog = wait_for(GTK_TYPE_FILE_CHOOSER_DIALOG);
  ASSERT_NE(dialog, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // A condition that is never true makes pump handle events for the whole half second. Name and
  // folder are read only after that.
  app.pump([] { return false; }, std::chrono::milliseconds(500));  // the folder loads
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Export SQL Backup / Migration File");
  EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_SAVE);
  EXPECT_EQ(filter_names(chooser), std::vector<std::string>{"SQL Backup"});
  gchar* name = gtk_file_chooser_get_current_name(chooser);
  EXPECT_STREQ(name, "vek-backup-2026-12-16.sql");
  g_free(name);
  gchar* folder = gtk_file_chooser_get_current_folder(chooser);
  // The default path is split in two: its last part is the suggested name, the rest the folder
  // shown.
  EXPECT_EQ(std::string(folder ? folder : ""), dir.path().string());
  g_free(folder);

  // Only the name changes, so the answer is expected in the folder set by the default path. The
  // response stands in for a click on the save button.
  gtk_file_chooser_set_current_name(chooser, "mine.sql");
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  ASSERT_TRUE(app.pump([&] { return reply->has_value(); }, std::chrono::seconds(10)));
  // The first star reaches the slot and the second the reply in it, whose truth means success; the
  // wait above ensures that the slot is filled.
  ASSERT_TRUE(**reply);
  EXPECT_EQ((*reply)->value(), (dir / "mine.sql").string());
}

TEST_F(Dialogs, OpenCancelledAnswersNullAndFolderPickerPicksFolders) {
  auto cancelled = app.start(service, "dialog:open", {{"title", "Import or Migrate VEK .sql Backup"}});
  GtkWidget* dialog = wait_for(GTK_TYPE_FILE_CHOOSER_DIALOG);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), GTK_FILE_CHOOSER_ACTION_OPEN);
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(app.pump([&] { return cancelled->has_value(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(**cancelled);
  // Cancelling is a successful answer with a null value, not an error, so the page can tell it
  // from a failure.
  EXPECT_TRUE((*cancelled)->value().is_null());
  // The cancelled dialog must be gone before the next one opens, or wait_for could return the old
  // one.
  app.pump([] { return on_screen(GTK_TYPE_FILE_CHOOSER_DIALOG) == nullptr; }, std::chrono::seconds(5));

  std::filesystem::create_directories(dir / "Receipts");
  auto picked = app.start(service, "dialog:open", {{"directory", true}, {"defaultPath", dir.path().string()}});
  dialog = wait_for(GTK_TYPE_FILE_CHOOSER_DIALOG);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), (dir / "Receipts").c_str());
  // The new folder is given time to load before the response, since the chooser loads it in the
  // background.
  app.pump([] { return false; }, std::chrono::milliseconds(300));
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  ASSERT_TRUE(app.pump([&] { return picked->has_value(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(**picked);
  EXPECT_EQ((*picked)->value(), (dir / "Receipts").string());
}

TEST_F(Dialogs, MessageBoxAnswersOnceClosed) {
  auto reply = app.start(service, "dialog:message", {{"message", "Printer is offline."}, {"kind", "warning"}});
  GtkWidget* box = wait_for(GTK_TYPE_MESSAGE_DIALOG);
  ASSERT_NE(box, nullptr);
  GtkMessageType type;
  gchar* text = nullptr;
  // g_object_get hands out a copy of the text, which is freed below; the closing null ends its
  // argument list.
  g_object_get(box, "message-type", &type, "text", &text, nullptr);
  EXPECT_EQ(type, GTK_MESSAGE_WARNING);
  EXPECT_STREQ(text, "Printer is offline.");
  g_free(text);
  // No title was passed, so the box carries the application's name.
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(box)), "Example App");
  // The command must not answer while the box is still open.
  EXPECT_FALSE(reply->has_value());
  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  ASSERT_TRUE(app.pump([&] { return reply->has_value(); }, std::chrono::seconds(5)));
  EXPECT_TRUE((*reply)->value().is_null());
}

TEST_F(Dialogs, BadArgumentsAreRefusedBeforeAnythingShows) {
  // The rows cover filters that are no list, a filter without extensions, and values of the wrong
  // type for a flag and a title.
  const std::pair<nlohmann::json, std::string> cases[] = {
      {{{"filters", "sql"}}, "invalid args `filters` for command `dialog:open`: expected a list of {name, extensions}"},
      {{{"filters", {{{"name", "SQL"}}}}}, "invalid args `filters` for command `dialog:open`: expected a list of {name, extensions}"},
      {{{"multiple", "yes"}}, "invalid args `multiple` for command `dialog:open`: invalid type: string, expected a boolean"},
      {{{"title", 5}}, "invalid args `title` for command `dialog:open`: invalid type: number, expected a string"},
  };
  for (const auto& [args, want] : cases) {
    // No one responds to a dialog here, so the refusal has to come from checking the arguments
    // alone.
    auto r = app.call(service, "dialog:open", args);
    ASSERT_TRUE(r && !*r) << args.dump();
    EXPECT_EQ(r->error(), want);
  }
  auto kind = app.call(service, "dialog:message", {{"message", "x"}, {"kind", "shout"}});
  ASSERT_TRUE(kind && !*kind);
  EXPECT_EQ(kind->error(), "invalid args `kind` for command `dialog:message`: expected \"info\", \"warning\" or \"error\"");
  // The refused open calls must not have left a chooser on screen.
  EXPECT_EQ(on_screen(GTK_TYPE_FILE_CHOOSER_DIALOG), nullptr);
}

}  // namespace
