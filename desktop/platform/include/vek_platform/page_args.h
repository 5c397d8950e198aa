#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading the argument object a page sent with a service call. Every value is
// checked for its type and, for numbers, its range before it is used, and a
// refusal is the text the page reads.
namespace vek_platform {

class PageArgs {
 public:
  template <class T>
  using Read = std::expected<std::optional<T>, std::string>;

  // `args` must outlive the reader; a value that is not an object reads as empty.
  PageArgs(const nlohmann::json& args, std::string_view command);

  // Absent and null read as nothing; anything else must have the asked type.
  Read<std::string> text(std::string_view key) const;
  Read<bool> boolean(std::string_view key) const;
  // A finite number from `lo` to `hi`, rounded to the nearest whole number
  // (pixels may arrive as fractions of a logical pixel).
  Read<int> pixels(std::string_view key, int lo, int hi) const;
  // A whole number from `lo` to `hi`.
  Read<int64_t> whole(std::string_view key, int64_t lo, int64_t hi) const;
  // The member itself, or null when absent.
  const nlohmann::json* member(std::string_view key) const;

  // Texts for a key: missing, of the wrong type, or refused for `reason`.
  std::string missing(std::string_view key) const;
  std::string wrong_type(std::string_view key, const nlohmann::json& found, std::string_view expected) const;
  std::string invalid(std::string_view key, std::string_view reason) const;

 private:
  const nlohmann::json* object_;
  std::string command_;
};

// The page's name for a JSON value's kind ("a string", "a number", ...).
std::string json_kind(const nlohmann::json& value);

}  // namespace vek_platform
