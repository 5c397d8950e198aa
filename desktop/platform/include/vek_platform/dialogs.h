#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vek_platform/app.h"

// File dialogs for pages (GtkFileChooserNative, so the desktop portal's own
// dialog where one runs) and a message box, modal to the calling window.
namespace vek_platform {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot; "*" = any
};

// What a page asked a file dialog for.
struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::optional<std::string> default_path;
  bool directory = false;
  bool multiple = false;
  std::vector<FileFilter> filters;
};

// Reads the arguments of dialog:open or dialog:save; the error is the page's text.
std::expected<FileDialogRequest, std::string> read_file_dialog_request(const Invoke& call);

class DialogService : public Service {
 public:
  std::string_view name() const override { return "dialog"; }
  bool handle(Application& app, std::string_view op, Invoke& call) override;
};

}  // namespace vek_platform
