#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "vek_platform/app.h"

// Reading the application's own folders for pages: exists, create a folder,
// list a folder, read bytes, text and lines. Every path passes the scope check
// after its symbolic links and ".." steps are resolved.
namespace vek_platform {

// True when a resolved absolute path is inside the allowed places; `folders`
// are the application's folders, resolved the same way.
using PathScope = std::function<bool(const std::filesystem::path& resolved, const AppPaths& folders)>;

// Where a path really leads: links, "." and ".." resolved for the part that
// exists, the rest normalised as text.
std::filesystem::path resolve_path(const std::filesystem::path& path);

class FileSystemService : public Service {
 public:
  explicit FileSystemService(PathScope scope);
  std::string_view name() const override { return "fs"; }
  bool handle(Application& app, std::string_view op, Invoke& call) override;

 private:
  struct LineReader {
    std::string window;
    std::ifstream in;
  };

  // The resolved "path" argument when it is inside the scope; else the page's text.
  std::expected<std::filesystem::path, std::string> scoped_path(Application& app, const Invoke& call) const;
  Reply next_line(const Invoke& call);
  Reply run(std::string_view op, const std::filesystem::path& path, const Invoke& call);

  PathScope scope_;
  std::mutex mu_;
  uint64_t next_rid_ = 1;
  std::map<uint64_t, std::shared_ptr<LineReader>> readers_;
};

}  // namespace vek_platform
