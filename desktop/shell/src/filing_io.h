#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Small whole-file helpers of the filing service; errors are the system's text.
namespace vek_desktop_lib::filing::io {

// The file's bytes; none when it cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Creates the file or truncates it, then writes all of `bytes`.
std::expected<void, std::string> write_file(const std::filesystem::path& path, std::string_view bytes);

// Replaces the file whole through a fresh temporary file beside it and a
// rename, so a reader sees the old or the new content, never half of one.
std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vek_desktop_lib::filing::io
