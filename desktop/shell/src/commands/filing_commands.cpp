// The interface's filing commands: the view, the folder tree, the settings,
// filing a document, recording a file the user saved, opening a filed path.
#include <fmt/core.h>

#include "filing_io.h"
#include "filing_open.h"
#include "vek_core/core.h"
#include "vek_desktop_lib/commands/filing_commands.h"
#include "vek_desktop_lib/filing.h"

namespace vek_desktop_lib::commands {
namespace {

namespace fs = std::filesystem;
namespace core = vek_core::filing;
namespace io = filing::io;
using filing::build_view;
using filing::default_docs_dir;
using filing::FilingSettings;
using filing::push_recent;
using filing::read_settings;
using filing::save_and_record;
using filing::SavedEntry;
using filing::to_json;
using filing::write_settings;

// The registered state; commands only arrive after the setup step registered it.
std::expected<AppStatePtr, std::string> app_state(AppHandle& app) {
  // A null state becomes an error text here, so a caller that has tested the result can
  // dereference the pointer without a second test.
  AppStatePtr state = app.state();
  if (!state) return std::unexpected(std::string("internal error: the application state is not ready"));
  return state;
}

// None covers two cases, no live session and a session without a business. Neither is an error:
// the folder tree is then requested without a business name.
std::optional<std::string> active_business_name(const state::AppState& state) {
  auto live = state.live();
  if (!live || !live->business) return std::nullopt;
  return live->business->name;
}

// Creates the folder tree of `settings` for this UTC month; the error of the tree.
std::expected<void, std::string> ensure_folders(const state::AppState& state, const FilingSettings& settings) {
  const fs::path root = core::resolve_root(settings, default_docs_dir(state));
  // The cut keeps the year and month: a timestamp starting 2024-05-17 gives 2024-05. As the time
  // is UTC, the month can differ from the local one around midnight on the first or last day.
  auto made = core::ensure_structure(root, settings, active_business_name(state), vek_core::now_utc().substr(0, 7));
  if (!made) return std::unexpected(made.error());
  return {};
}

// A view of the same memory, not a copy, so `bytes` must outlive the result and stay unchanged
// meanwhile. The length comes from the vector, so zero bytes inside a document do not end it.
std::string_view as_text(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The state is fetched before the worker starts and captured by value, so the worker holds its own
// pointer while it builds the view.
CommandResult filing_status(AppHandle& app, const Args&) {
  auto state = app_state(app);
  if (!state) return std::unexpected(state.error());
  return blocking(app, [state = *state](AppHandle&) -> CommandResult { return to_json(build_view(*state)); });
}

// Works from the stored settings and answers with a view built after the folders were made, so the
// interface needs no second call to refresh.
CommandResult filing_ensure_folders(AppHandle& app, const Args&) {
  auto state = app_state(app);
  if (!state) return std::unexpected(state.error());
  return blocking(app, [state = *state](AppHandle&) -> CommandResult {
    // Made whatever `auto_save` says: the user asked for the folders.
    if (auto made = ensure_folders(*state, read_settings(*state)); !made) return std::unexpected(made.error());
    return to_json(build_view(*state));
  });
}

CommandResult filing_save_settings(AppHandle& app, const Args& args) {
  auto value = args.value("settings");
  if (!value) return std::unexpected(value.error());
  auto settings = core::read_filing_settings(*value);
  // A value that is present but unreadable is reported as an invalid "settings" argument, with the
  // reader's own reason.
  if (!settings) return std::unexpected(args.invalid("settings", settings.error()));
  auto create_folders = args.opt_bool("createFolders");
  if (!create_folders) return std::unexpected(create_folders.error());
  auto state = app_state(app);
  if (!state) return std::unexpected(state.error());
  // `createFolders` left out counts as true. Only an explicit false stores the settings without
  // trying to make the folders.
  return blocking(app, [state = *state, settings = *settings,
                        create = create_folders->value_or(true)](AppHandle&) -> CommandResult {
    // Stored before the folders are made: if the tree then fails, the command returns that error
    // but the new settings stay in place.
    if (auto stored = write_settings(*state, settings); !stored) return std::unexpected(stored.error());
    // Both must hold. With `auto_save` off, a `createFolders` of true still makes nothing, and the
    // command succeeds.
    if (create && settings.auto_save) {
      if (auto made = ensure_folders(*state, settings); !made) return std::unexpected(made.error());
    }
    return to_json(build_view(*state));
  });
}

// Answers the saved entry, or null when the settings say not to file it. A caller must therefore
// treat null as "not saved" and not as a failure.
CommandResult filing_save_document(AppHandle& app, const Args& args) {
  auto bytes = args.bytes("bytes");
  if (!bytes) return std::unexpected(bytes.error());
  auto name = args.text("suggestedName");
  if (!name) return std::unexpected(name.error());
  auto ext = args.opt_text("defaultExt");
  if (!ext) return std::unexpected(ext.error());
  auto activity = args.opt_text("activity");
  if (!activity) return std::unexpected(activity.error());
  auto route = args.opt_text("route");
  if (!route) return std::unexpected(route.error());
  auto title = args.opt_text("title");
  if (!title) return std::unexpected(title.error());
  auto force = args.opt_bool("force");
  if (!force) return std::unexpected(force.error());
  auto state = app_state(app);
  if (!state) return std::unexpected(state.error());
  // The arguments are captured by reference and only `state` by value, so this relies on
  // `blocking` not returning before the lambda has finished. If the work were ever made to outlive
  // the call, they would have to be moved in.
  return blocking(app, [&, state = *state](AppHandle& a) -> CommandResult {
    const FilingSettings settings = read_settings(*state);
    // `force` overrides both switches. Without it, `auto_save` on and `save_downloads` off gives
    // null, as does the reverse.
    if (!force->value_or(false) && !(settings.auto_save && settings.save_downloads)) return null_result();
    const std::string default_ext = ext->value_or("bin");
    auto entry = save_and_record(a, *state,
                                 {.bytes = as_text(*bytes),
                                  .suggested_name = *name,
                                  .default_ext = default_ext,
                                  .activity = *activity,
                                  .route = *route,
                                  .title = *title});
    if (!entry) return std::unexpected(entry.error());
    return core::to_json(*entry);
  });
}

// Writes to the path as given, without consulting the auto-save switches. The settings are read
// only to fill in the record's activity folder, after the file is written.
CommandResult filing_write_explicit(AppHandle& app, const Args& args) {
  auto path_arg = args.text("path");
  if (!path_arg) return std::unexpected(path_arg.error());
  auto bytes = args.bytes("bytes");
  if (!bytes) return std::unexpected(bytes.error());
  auto activity = args.opt_text("activity");
  if (!activity) return std::unexpected(activity.error());
  auto state = app_state(app);
  if (!state) return std::unexpected(state.error());
  return blocking(app, [&, state = *state](AppHandle& a) -> CommandResult {
    // The user picked this place in the save dialog: not trimmed, not checked.
    if (path_arg->empty()) return std::unexpected(std::string("No destination path given."));
    const fs::path path(*path_arg);
    const fs::path parent = path.parent_path();
    // A bare name such as report.pdf has an empty parent, so there is no folder to create. A
    // parent that already exists is not an error for `create_directories`.
    if (!parent.empty()) {
      std::error_code ec;
      fs::create_directories(parent, ec);
      if (ec) return std::unexpected(fmt::format("Couldn't create folder: {}", ec.message()));
    }
    // The record and the event below come after this test, so a failed write leaves no entry in
    // the recent list.
    if (auto written = io::write_file(path, as_text(*bytes)); !written) {
      return std::unexpected(fmt::format("Couldn't save {}: {}", core::path_text(path), written.error()));
    }
    SavedEntry entry;
    entry.path = core::path_text(path);
    entry.folder = core::path_text(parent);
    const fs::path last = path.filename();
    // For out/report.pdf this is report.pdf. An empty last part, "." or ".." is no usable file
    // name, so the record shows "document" instead.
    entry.filename = last.empty() || last == "." || last == ".." ? "document" : core::path_text(last);
    // This command takes no further hints, so the kind is decided from the optional activity and
    // the file name alone.
    const core::ActivityKind kind = core::classify_activity(*activity, std::nullopt, entry.filename, std::nullopt);
    entry.activity = kind.key();
    // The folder the settings give to this kind, which need not be where the file went: `folder`
    // above holds the real parent.
    entry.activity_folder = read_settings(*state).folder_for(kind);
    entry.bytes = bytes->size();
    entry.saved_at = vek_core::now_utc();
    // Recorded before the event is sent. The result of sending is dropped, because the file is
    // already saved and a failed notice must not turn that into an error.
    push_recent(*state, entry);
    (void)a.emit_all("vek:file-saved", core::to_json(entry));
    return core::to_json(entry);
  });
}

// `reveal` left out counts as false. An error from `open_path` is passed on unchanged, and success
// answers null.
CommandResult filing_open_path_command(AppHandle& app, const Args& args) {
  auto path = args.text("path");
  if (!path) return std::unexpected(path.error());
  auto reveal = args.opt_bool("reveal");
  if (!reveal) return std::unexpected(reveal.error());
  auto state = app_state(app);
  if (!state) return std::unexpected(state.error());
  return blocking(app, [&, state = *state](AppHandle&) -> CommandResult {
    if (auto opened = filing::open_path(*state, *path, reveal->value_or(false)); !opened) {
      return std::unexpected(opened.error());
    }
    return null_result();
  });
}

}  // namespace

// The strings are the names callers use, so a handler can be renamed freely while a changed string
// breaks its callers.
void register_filing_commands(CommandTable& table) {
  table.add("filing_status", filing_status);
  table.add("filing_ensure_folders", filing_ensure_folders);
  table.add("filing_save_settings", filing_save_settings);
  table.add("filing_save_document", filing_save_document);
  table.add("filing_write_explicit", filing_write_explicit);
  table.add("filing_open_path", filing_open_path_command);
}

}  // namespace vek_desktop_lib::commands
