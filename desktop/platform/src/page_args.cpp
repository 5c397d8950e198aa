/*
 * Reads typed values out of the JSON arguments a page sends with a command. The typed readers go
 * through member(), which folds an absent key, a null value and a non-object argument into one
 * "nothing" result. A reader therefore has three outcomes: a value, nothing, or an error text
 * naming the key and the command. Whether nothing is acceptable is left to the caller, who can
 * word the refusal with missing().
 */
#include "vek_platform/page_args.h"

#include <fmt/format.h>

#include <cmath>

#include "vek_platform/invoke.h"

namespace vek_platform {

// Keeps a pointer to `args`, not a copy, so the JSON must outlive this object.
PageArgs::PageArgs(const nlohmann::json& args, std::string_view command)
    : object_(args.is_object() ? &args : nullptr), command_(command) {}

const nlohmann::json* PageArgs::member(std::string_view key) const {
  if (object_ == nullptr) return nullptr;
  auto it = object_->find(key);
  if (it == object_->end() || it->is_null()) return nullptr;
  return &*it;
}

std::string PageArgs::invalid(std::string_view key, std::string_view reason) const {
  return invalid_args_text(key, command_, reason);
}

std::string PageArgs::missing(std::string_view key) const {
  return invalid(key, missing_key_reason(command_, key));
}

std::string PageArgs::wrong_type(std::string_view key, const nlohmann::json& found, std::string_view expected) const {
  return invalid(key, fmt::format("invalid type: {}, expected {}", json_kind(found), expected));
}

PageArgs::Read<std::string> PageArgs::text(std::string_view key) const {
  const nlohmann::json* v = member(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) return std::unexpected(wrong_type(key, *v, "a string"));
  return v->get<std::string>();
}

PageArgs::Read<bool> PageArgs::boolean(std::string_view key) const {
  const nlohmann::json* v = member(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_boolean()) return std::unexpected(wrong_type(key, *v, "a boolean"));
  return v->get<bool>();
}

PageArgs::Read<int> PageArgs::pixels(std::string_view key, int lo, int hi) const {
  const nlohmann::json* v = member(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_number()) return std::unexpected(wrong_type(key, *v, "a number"));
  // Checked as a double before any conversion: a cast of an out-of-range value is undefined.
  double d = v->get<double>();
  // Rounds by the current rounding mode, by default half to even: 2.5 reads as 2 and 3.5 as 4. The
  // range is tested after rounding, so with hi = 100 the value 100.4 passes as 100 and 100.6 is
  // refused.
  double r = std::nearbyint(d);
  if (!std::isfinite(d) || r < lo || r > hi) {
    return std::unexpected(invalid(key, fmt::format("invalid value: {}, expected a number from {} to {}", v->dump(), lo, hi)));
  }
  return static_cast<int>(r);
}

PageArgs::Read<int64_t> PageArgs::whole(std::string_view key, int64_t lo, int64_t hi) const {
  const nlohmann::json* v = member(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_number()) return std::unexpected(wrong_type(key, *v, "a number"));
  auto refuse = [&] {
    return std::unexpected(invalid(key, fmt::format("invalid value: {}, expected a whole number from {} to {}", v->dump(), lo, hi)));
  };
  // Stored integers are compared as integers, because a double cannot hold every value above 2^53.
  if (v->is_number_unsigned()) {
    uint64_t u = v->get<uint64_t>();
    // A negative hi is ruled out before the cast, since -1 would turn into the largest uint64_t
    // and let every value pass.
    if (hi < 0 || u > static_cast<uint64_t>(hi)) return refuse();
    int64_t i = static_cast<int64_t>(u);
    if (i < lo) return refuse();
    return i;
  }
  if (v->is_number_integer()) {
    int64_t i = v->get<int64_t>();
    if (i < lo || i > hi) return refuse();
    return i;
  }
  double d = v->get<double>();
  // A float counts as whole when it has no fraction: 3.0 is read as 3, 3.5 is refused.
  if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return refuse();
  return static_cast<int64_t>(d);
}

std::string json_kind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a value";
  }
}

}  // namespace vek_platform
