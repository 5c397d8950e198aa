// Argument reading of the dispatcher's Args.
#include <fmt/format.h>

#include "vek_desktop_lib/dispatcher.h"
#include "vek_platform/invoke.h"

namespace vek_desktop_lib {

// Anything but an object, such as null or an array, is replaced by an empty object. Required
// readers then report a missing key and optional ones find nothing, with no separate error for the
// odd shape.
Args::Args(std::string command, Json object, std::string window)
    : command_(std::move(command)),
      object_(object.is_object() ? std::move(object) : Json::object()),
      window_(std::move(window)) {}

// Folds an absent key and a null into one answer, nullptr, which is what makes null mean "not
// given" in the optional readers. The pointer leads into `object_`, so it must not outlive this
// object.
const Json* Args::member(std::string_view key) const {
  auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

// The error texts of the readers all pass through here, so each names the key and the command in
// the same form.
std::string Args::invalid(std::string_view key, std::string_view reason) const {
  return vek_platform::invalid_args_text(key, command_, reason);
}

std::string Args::missing(std::string_view key) const {
  return invalid(key, vek_platform::missing_key_reason(command_, key));
}

std::string Args::wrong_type(std::string_view key, const Json& found, std::string_view expected) const {
  return invalid(key, fmt::format("invalid type: {}, expected {}", vek_core::json::type_name(found), expected));
}

// Three outcomes: no value for absent or null, the text, or an error for another type. Numbers are
// not turned into text, so 5 is refused where "5" is wanted. The other optional readers follow the
// same pattern.
std::expected<std::optional<std::string>, std::string> Args::opt_text(std::string_view key) const {
  const Json* v = member(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) return std::unexpected(wrong_type(key, *v, "a string"));
  return v->get<std::string>();
}

std::expected<std::optional<int64_t>, std::string> Args::opt_int64(std::string_view key) const {
  const Json* v = member(key);
  if (v == nullptr) return std::nullopt;
  // Must come before the type check, since an unsigned number also counts as an integer there.
  // Without it 9223372036854775808 would pass and be converted to a negative value.
  if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)) {
    return std::unexpected(invalid(key, fmt::format("invalid value: integer `{}`, expected a signed 64-bit integer", v->get<uint64_t>())));
  }
  // A number with a fraction part is refused, not rounded.
  if (!v->is_number_integer()) return std::unexpected(wrong_type(key, *v, "a signed 64-bit integer"));
  return v->get<int64_t>();
}

std::expected<std::optional<double>, std::string> Args::opt_number(std::string_view key) const {
  const Json* v = member(key);
  if (v == nullptr) return std::nullopt;
  // Integers are accepted as well and widened, so 3 reads as 3.0. Past 2^53 a double can't hold
  // every integer exactly.
  if (!v->is_number()) return std::unexpected(wrong_type(key, *v, "a number"));
  return v->get<double>();
}

std::expected<std::optional<bool>, std::string> Args::opt_bool(std::string_view key) const {
  const Json* v = member(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_boolean()) return std::unexpected(wrong_type(key, *v, "a boolean"));
  return v->get<bool>();
}

// Takes a JSON array of numbers. The first bad element fails the whole read, so no partial list
// gets out. An empty array gives an empty vector, which is not the same as no value.
std::expected<std::optional<std::vector<uint8_t>>, std::string> Args::opt_bytes(std::string_view key) const {
  const Json* v = member(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_array()) return std::unexpected(wrong_type(key, *v, "a list of bytes"));
  std::vector<uint8_t> out;
  out.reserve(v->size());
  for (const Json& b : *v) {
    // Type first, range next: 1.5 or null stops here, while 256 and -1 get the range message
    // below.
    if (!b.is_number_integer()) return std::unexpected(wrong_type(key, b, "a byte (0 to 255)"));
    // Unsigned numbers are compared and printed as unsigned. Read as signed, 18446744073709551615
    // would show up as -1 in the message.
    if (b.is_number_unsigned() ? b.get<uint64_t>() > 255 : (b.get<int64_t>() < 0 || b.get<int64_t>() > 255)) {
      return std::unexpected(invalid(key, fmt::format("invalid value: integer `{}`, expected a byte (0 to 255)",
                                                      b.is_number_unsigned() ? std::to_string(b.get<uint64_t>())
                                                                             : std::to_string(b.get<int64_t>()))));
    }
    out.push_back(static_cast<uint8_t>(b.get<int64_t>()));
  }
  return out;
}

// Any type passes, and null still counts as not given.
std::optional<Json> Args::opt_value(std::string_view key) const {
  const Json* v = member(key);
  if (v == nullptr) return std::nullopt;
  return *v;
}

// Looks in the object directly and not through `member`, so a null counts as present and is
// returned. The caller has to check the type itself, as `cart_lines_arg` does.
std::expected<Json, std::string> Args::value(std::string_view key) const {
  auto it = object_.find(key);
  if (it == object_.end()) return std::unexpected(missing(key));
  return *it;
}

// The required forms: present and not null, then the optional reader's checks.
// A null where a value is required is a type error, not a missing key.
namespace {

// Turns an optional reader's result into a required one. A read error goes first, then a value is
// handed over. With neither, the key decides the text: {"id": null} gives `null_text`, {} gives
// `missing_text`, a difference the optional reader has already lost.
template <class T>
std::expected<T, std::string> required_from(std::expected<std::optional<T>, std::string> read,
                                            const Json& object, std::string_view key,
                                            const std::string& missing_text, const std::string& null_text) {
  if (!read) return std::unexpected(read.error());
  if (*read) return std::move(**read);
  return std::unexpected(object.contains(key) ? null_text : missing_text);
}

}  // namespace

// The expected type is worded as in `opt_text`, so a null and a number are refused with the same
// phrase. Keep the two in step, here and in the readers below.
std::expected<std::string, std::string> Args::text(std::string_view key) const {
  return required_from(opt_text(key), object_, key, missing(key), wrong_type(key, Json(nullptr), "a string"));
}

std::expected<int64_t, std::string> Args::int64(std::string_view key) const {
  return required_from(opt_int64(key), object_, key, missing(key), wrong_type(key, Json(nullptr), "a signed 64-bit integer"));
}

std::expected<double, std::string> Args::number(std::string_view key) const {
  return required_from(opt_number(key), object_, key, missing(key), wrong_type(key, Json(nullptr), "a number"));
}

std::expected<bool, std::string> Args::boolean(std::string_view key) const {
  return required_from(opt_bool(key), object_, key, missing(key), wrong_type(key, Json(nullptr), "a boolean"));
}

// An empty array satisfies this: the key is there and the result is an empty vector.
std::expected<std::vector<uint8_t>, std::string> Args::bytes(std::string_view key) const {
  return required_from(opt_bytes(key), object_, key, missing(key), wrong_type(key, Json(nullptr), "a list of bytes"));
}

}  // namespace vek_desktop_lib
