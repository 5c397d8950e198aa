#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The JSON rules of the whole program.
//  - Generic values (settings, whole server records, payloads) are `Json`, whose
//    objects keep their members in ascending byte order at every depth.
//  - Typed records are written with `OrderedJson` in their declared key order,
//    every key present, an absent optional written as null.
//  - Typed records and command arguments are read from text with `parse_strict`;
//    a text taken as any JSON value (a server answer, a stored generic value)
//    with `parse_value`.
namespace vek_core::json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Parses exactly one JSON value. Refuses a key given twice in one object and an
// integer that does not fit a signed 64-bit value; the error text says why.
std::expected<Json, std::string> parse_strict(std::string_view text);

// Parses exactly one JSON value of any content: an integer above the signed
// range is kept unsigned (or as a number past 64 bits) and a repeated key keeps
// its last value. Fails only on text that is not one JSON value.
std::expected<Json, std::string> parse_value(std::string_view text);

// Compact text of a generic value, members sorted; invalid UTF-8 replaced.
std::string dump_sorted(const Json& value);

// Compact text of a typed record in its declared order; invalid UTF-8 replaced.
std::string dump_ordered(const OrderedJson& value);

// A record's optional member: its value, or null when it has none.
template <class T>
OrderedJson opt(const std::optional<T>& value) {
  return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

// Name of the JSON type as the reader's messages give it ("a string", "null", ...).
std::string type_name(const Json& value);

// Reads the fields of one typed record from a parsed object. The first failure
// is kept and later reads answer defaults, so a reader is written straight
// through and checked once with `finish`. Messages: "missing field `{key}`",
// "invalid type: {found}, expected {what}", and for a value that is not an
// object the record's name as the expectation (e.g. "struct User").
// `value` must outlive the reader.
class RecordReader {
 public:
  RecordReader(const Json& value, std::string record);

  std::string text(std::string_view key);
  std::optional<std::string> opt_text(std::string_view key);
  int64_t int64(std::string_view key);
  std::optional<int64_t> opt_int64(std::string_view key);
  double number(std::string_view key);
  std::optional<double> opt_number(std::string_view key);
  bool boolean(std::string_view key);
  std::optional<bool> opt_bool(std::string_view key);
  // A list of strings; a missing key reads as an empty list, null is refused.
  std::vector<std::string> text_list_or_empty(std::string_view key);

  // A required list of records, each read with `read` (a function from a parsed
  // value to std::expected<T, std::string>); the first bad element fails the record.
  template <class T, class Read>
  std::vector<T> records(std::string_view key, Read read) {
    const Json* m = required(key);
    if (m == nullptr) return {};
    if (!m->is_array()) {
      wrong_type("a list", *m);
      return {};
    }
    std::vector<T> out;
    out.reserve(m->size());
    for (const Json& item : *m) {
      auto got = read(item);
      if (!got) {
        fail(got.error());
        return {};
      }
      out.push_back(std::move(*got));
    }
    return out;
  }

  // The raw member: nullptr when missing (required: records a failure) or, for
  // `optional`, also when null.
  const Json* required(std::string_view key);
  const Json* optional(std::string_view key);

  // Records a failure in this record's words unless one is already kept.
  void fail(std::string message);
  bool ok() const { return !error_.has_value(); }
  // The first failure, or success.
  std::expected<void, std::string> finish() const;
  const std::string& record() const { return record_; }

 private:
  const Json* member(std::string_view key) const;
  void wrong_type(std::string_view expected, const Json& found);
  std::optional<int64_t> integer_of(const Json& m);

  const Json& value_;
  std::string record_;
  std::optional<std::string> error_;
};

// Parses `text` strictly and reads it with `read` (a function from a parsed
// value to std::expected<T, std::string>).
template <class T, class Read>
std::expected<T, std::string> read_text(std::string_view text, Read read) {
  auto parsed = parse_strict(text);
  if (!parsed) return std::unexpected(parsed.error());
  return read(*parsed);
}

}  // namespace vek_core::json
