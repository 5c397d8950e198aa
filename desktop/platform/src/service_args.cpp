/*
 * Turns members of a call's argument object into typed values, or into the error text for the
 * page. The readers look their key up through find(), which treats a non-object argument, an
 * absent key and null the same way. The required ones answer that with a missing-key error, the
 * others with an empty optional or the fallback.
 */
#include "service_args.h"

#include <fmt/core.h>

namespace vek_platform::args {

namespace {

// The pointer refers into the call's own arguments, so use it only while the call still holds
// them.
const nlohmann::json* find(const Invoke& call, const char* key) {
  if (!call.args().is_object()) return nullptr;
  auto it = call.args().find(key);
  if (it == call.args().end() || it->is_null()) return nullptr;
  return &*it;
}

std::string wrong_type(const Invoke& call, const char* key, const nlohmann::json& v, std::string_view expected) {
  return invalid_args_text(key, call.command(), fmt::format("invalid type: {}, expected {}", v.type_name(), expected));
}

std::string missing(const Invoke& call, const char* key) {
  return invalid_args_text(key, call.command(), missing_key_reason(call.command(), key));
}

// Up to 2^53 a double, which is what a page's numbers are, holds every whole number exactly.
// Floats are refused even without a fraction, so 3.0 is no id.
bool is_id(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= (uint64_t{1} << 53);
  if (v.is_number_integer()) return v.get<int64_t>() >= 0 && v.get<int64_t>() <= (int64_t{1} << 53);
  return false;
}

}  // namespace

Arg<std::string> text(const Invoke& call, const char* key) {
  const nlohmann::json* v = find(call, key);
  if (v == nullptr) return std::unexpected(missing(call, key));
  if (!v->is_string()) return std::unexpected(wrong_type(call, key, *v, "a string"));
  return v->get<std::string>();
}

Arg<std::optional<std::string>> optional_text(const Invoke& call, const char* key) {
  const nlohmann::json* v = find(call, key);
  if (v == nullptr) return std::optional<std::string>();
  if (!v->is_string()) return std::unexpected(wrong_type(call, key, *v, "a string"));
  return std::optional<std::string>(v->get<std::string>());
}

Arg<bool> flag(const Invoke& call, const char* key, bool fallback) {
  const nlohmann::json* v = find(call, key);
  if (v == nullptr) return fallback;
  if (!v->is_boolean()) return std::unexpected(wrong_type(call, key, *v, "a boolean"));
  return v->get<bool>();
}

Arg<uint64_t> id(const Invoke& call, const char* key) {
  const nlohmann::json* v = find(call, key);
  if (v == nullptr) return std::unexpected(missing(call, key));
  // A number out of range is reported as a type error too: -1 gives "invalid type: number,
  // expected a whole number".
  if (!is_id(*v)) return std::unexpected(wrong_type(call, key, *v, "a whole number"));
  return v->get<uint64_t>();
}

Arg<std::optional<std::vector<uint64_t>>> optional_ids(const Invoke& call, const char* key) {
  const nlohmann::json* v = find(call, key);
  if (v == nullptr) return std::optional<std::vector<uint64_t>>();
  if (!v->is_array()) return std::unexpected(wrong_type(call, key, *v, "a list of whole numbers"));
  std::vector<uint64_t> ids;
  for (const auto& e : *v) {
    // One bad element refuses the whole list, and the error names that element's type, not the
    // array's. An empty array is a present, empty list, unlike null.
    if (!is_id(e)) return std::unexpected(wrong_type(call, key, e, "a list of whole numbers"));
    ids.push_back(e.get<uint64_t>());
  }
  return std::optional<std::vector<uint64_t>>(std::move(ids));
}

}  // namespace vek_platform::args
