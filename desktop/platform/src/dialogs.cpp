/*
 * Shows message boxes and file choosers for pages without blocking. DialogService::handle() checks
 * the arguments, moves the call into heap data tied to the dialog's response signal and returns;
 * the response handler later answers the call and frees that data. A rejected request opens no
 * dialog.
 */
#include "vek_platform/dialogs.h"

#include <gtk/gtk.h>

#include <filesystem>

#include <fmt/core.h>

#include "gtk_app.h"
#include "service_args.h"

namespace vek_platform {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

namespace {

// Finds the GTK window a dialog should belong to. Null is a usable result: the dialog then opens
// without a parent.
GtkWindow* parent_of(Application& app, const std::string& label) {
  auto* window = dynamic_cast<GtkAppWindow*>(app.window(label));
  if (window == nullptr || window->view() == nullptr) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(window->view()));
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// "*.sql" in either letter case, since GTK's patterns are case-sensitive.
std::string pattern_for(std::string_view extension) {
  if (extension.starts_with('.')) extension.remove_prefix(1);
  if (extension == "*") return "*";
  std::string p = "*.";
  for (char c : extension) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter) {
      p += c;
      continue;
    }
    // ASCII letters differ in case only by bit 0x20, so setting and clearing it gives both forms:
    // s is 0x73 and S is 0x53. Thus sql becomes *.[sS][qQ][lL]. This holds for letters only, so
    // other characters are copied above.
    char lo = static_cast<char>(c | 0x20), up = static_cast<char>(c & ~0x20);
    p += fmt::format("[{}{}]", lo, up);
  }
  return p;
}

void set_default_path(GtkFileChooser* chooser, const FileDialogRequest& r) {
  if (!r.default_path || r.default_path->empty()) return;
  const fs::path p(*r.default_path);
  std::error_code ec;
  // The overload with an error code makes an unreadable path count as no directory instead of
  // throwing.
  if (fs::is_directory(p, ec)) {
    gtk_file_chooser_set_current_folder(chooser, p.c_str());
    return;
  }
  if (p.has_parent_path() && fs::is_directory(p.parent_path(), ec)) {
    gtk_file_chooser_set_current_folder(chooser, p.parent_path().c_str());
  } else if (r.save && !p.has_parent_path()) {
    // A bare name starts in the Documents folder (else home), not wherever GTK last was.
    const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    gtk_file_chooser_set_current_folder(chooser, docs != nullptr && *docs != '\0' ? docs : g_get_home_dir());
  }
  // A save dialog may suggest a name that does not exist yet, while an open dialog selects only a
  // file that does. For /tmp/a.sql in an existing /tmp, saving opens /tmp with a.sql filled in.
  if (r.save) {
    gtk_file_chooser_set_current_name(chooser, p.filename().c_str());
  } else if (fs::exists(p, ec)) {
    gtk_file_chooser_set_filename(chooser, p.c_str());
  }
}

// State kept from showing a file dialog until its response. It holds the reference to native and
// the unanswered call; on_file_response() releases both.
struct FileDialog {
  GtkFileChooserNative* native;
  bool multiple;
  Invoke call;
};

void on_file_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* d = static_cast<FileDialog*>(data);
  // Stays null unless the user accepts, so a cancelled dialog resolves with null and is not an
  // error.
  OJson answer = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    OJson paths = OJson::array();
    for (GSList* f = files; f != nullptr; f = f->next) {
      // The JSON value copies the name, so GTK's string can be freed right after it.
      paths.push_back(static_cast<char*>(f->data));
      g_free(f->data);
    }
    g_slist_free(files);
    // With multiple set the page gets a list even for one file; otherwise it gets the bare path.
    if (!paths.empty()) answer = d->multiple ? paths : paths.front();
  }
  std::move(d->call).resolve(std::move(answer));
  g_object_unref(d->native);
  delete d;
}

// The response code is ignored: the OK button and closing the window both resolve the call with
// null. The handler owns the heap copy of the call and deletes it.
void on_message_response(GtkDialog* dialog, gint, gpointer data) {
  auto* call = static_cast<Invoke*>(data);
  std::move(*call).resolve(nullptr);
  delete call;
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

}  // namespace

std::expected<FileDialogRequest, std::string> read_file_dialog_request(const Invoke& call) {
  FileDialogRequest r;
  r.save = call.command() == "dialog:save";
  auto title = args::optional_text(call, "title");
  if (!title) return std::unexpected(title.error());
  r.title = title->value_or(r.save ? "Save File" : "Open File");
  auto path = args::optional_text(call, "defaultPath");
  if (!path) return std::unexpected(path.error());
  r.default_path = *path;
  // For dialog:save these flags are not read at all, so they keep their defaults and can't cause a
  // refusal.
  if (!r.save) {
    auto directory = args::flag(call, "directory", false);
    if (!directory) return std::unexpected(directory.error());
    auto multiple = args::flag(call, "multiple", false);
    if (!multiple) return std::unexpected(multiple.error());
    r.directory = *directory;
    r.multiple = *multiple;
  }
  // A missing or null filter list means no filters. The checks come first because indexing a const
  // JSON object with an absent key is not allowed.
  if (call.args().is_object() && call.args().contains("filters") && !call.args()["filters"].is_null()) {
    const auto& filters = call.args()["filters"];
    const std::string bad = invalid_args_text("filters", call.command(), "expected a list of {name, extensions}");
    if (!filters.is_array()) return std::unexpected(bad);
    for (const auto& f : filters) {
      // One malformed entry refuses the whole request, with the same text for each kind of
      // mistake. An empty extension list is accepted; an empty extension is not.
      if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || !f.contains("extensions") ||
          !f["extensions"].is_array()) {
        return std::unexpected(bad);
      }
      FileFilter filter{f["name"].get<std::string>(), {}};
      for (const auto& e : f["extensions"]) {
        if (!e.is_string() || e.get<std::string>().empty()) return std::unexpected(bad);
        filter.extensions.push_back(e.get<std::string>());
      }
      r.filters.push_back(std::move(filter));
    }
  }
  return r;
}

// Returns false only for an operation it does not know, with the call untouched. True means that
// the call has been rejected or will be answered when the dialog closes.
bool DialogService::handle(Application& app, std::string_view op, Invoke& call) {
  if (op == "dialog:message") {
    auto message = args::text(call, "message");
    auto title = args::optional_text(call, "title");
    auto kind = args::optional_text(call, "kind");
    // The first failure in the order message, title, kind is the one reported.
    if (!message || !title || !kind) {
      std::move(call).reject(!message ? message.error() : !title ? title.error() : kind.error());
      return true;
    }
    GtkMessageType type = GTK_MESSAGE_INFO;
    if (*kind == "warning") {
      type = GTK_MESSAGE_WARNING;
    } else if (*kind == "error") {
      type = GTK_MESSAGE_ERROR;
    } else if (kind->has_value() && **kind != "info") {
      std::move(call).reject(invalid_args_text("kind", call.command(), "expected \"info\", \"warning\" or \"error\""));
      return true;
    }
    // The page's text is passed as an argument to "%s", so a percent sign in it is shown, not read
    // as a format.
    GtkWidget* dialog = gtk_message_dialog_new(parent_of(app, call.window()), GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK,
                                               "%s", message->c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title->value_or(app.context().name).c_str());
    // The call must outlive this function, so it moves to the heap, and on_message_response()
    // deletes it.
    g_signal_connect(dialog, "response", G_CALLBACK(&on_message_response), new Invoke(std::move(call)));
    gtk_widget_show(dialog);
    return true;
  }
  if (op != "dialog:open" && op != "dialog:save") return false;
  auto request = read_file_dialog_request(call);
  if (!request) {
    std::move(call).reject(request.error());
    return true;
  }
  // Saving is tested first, then folder choice; opening files is what remains.
  GtkFileChooserAction action = request->save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                : request->directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                     : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* native = gtk_file_chooser_native_new(request->title.c_str(), parent_of(app, call.window()),
                                                             action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  gtk_file_chooser_set_select_multiple(chooser, request->multiple);
  if (request->save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  for (const FileFilter& f : request->filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const std::string& e : f.extensions) gtk_file_filter_add_pattern(filter, pattern_for(e).c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
  set_default_path(chooser, *request);
  // Built after the last use of call, which is moved from here. The object also takes over the
  // reference from gtk_file_chooser_native_new(), which must last until the response because no
  // widget owns a native dialog.
  auto* data = new FileDialog{native, request->multiple, std::move(call)};
  g_signal_connect(native, "response", G_CALLBACK(&on_file_response), data);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
  return true;
}

}  // namespace vek_platform
