/*
 * Turns JSON text into DOM values, writes them back as text, and reads typed fields out of one
 * object while keeping a single error to report. Strict parsing streams events through a SAX
 * handler that builds the tree itself and stops at the first refusal; plain parsing leaves the
 * work to nlohmann. RecordReader is used in one pass: construct it, call the getters for the
 * fields, then call finish(). On failure a getter returns an empty, zero or false value and the
 * first error is kept, so the values read count only once finish() has succeeded.
 */
#include "vek_core/json.h"

#include <set>

#include <fmt/core.h>

namespace vek_core::json {
namespace {

// nlohmann's message without its "[json.exception.parse_error.101] " prefix.
std::string plain_message(std::string what) {
  if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos) {
    what = what.substr(close + 2);
  }
  return what;
}

// Builds a DOM like nlohmann's own parser, but refuses duplicate keys and
// integers that do not fit int64 (nlohmann would keep them as unsigned or double).
class StrictSax : public nlohmann::json_sax<Json> {
 public:
  explicit StrictSax(Json& root) : root_(root) {}

  bool null() override { return put(Json(nullptr)); }
  bool boolean(bool v) override { return put(Json(v)); }
  bool number_integer(number_integer_t v) override { return put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override {
    // The limit is tested before the cast: 9223372036854775807 is stored as int64, while
    // 9223372036854775808 is refused instead of wrapping to a negative number.
    if (v > static_cast<number_unsigned_t>(INT64_MAX)) {
      return refuse(fmt::format("integer {} does not fit a signed 64-bit value", v));
    }
    return put(Json(static_cast<int64_t>(v)));
  }
  bool number_float(number_float_t v, const string_t& raw) override {
    // nlohmann hands an integer beyond 64 bits over as a double. Raw text without a point or
    // exponent gives it away: 99999999999999999999 is refused, while 1e3 stays a number.
    if (raw.find_first_of(".eE") == string_t::npos) {
      return refuse(fmt::format("integer {} does not fit a signed 64-bit value", raw));
    }
    return put(Json(v));
  }
  bool string(string_t& v) override { return put(Json(std::move(v))); }
  bool binary(binary_t&) override { return refuse("binary values are not JSON"); }

  bool start_object(std::size_t) override {
    // The empty container is attached to its parent before its frame is pushed, so the members
    // that follow are written straight into the tree.
    Json* obj = put_container(Json::object());
    if (obj == nullptr) return false;
    stack_.push_back(Frame{obj, {}, {}});
    return true;
  }
  bool key(string_t& k) override {
    Frame& top = stack_.back();
    // Each frame has its own key set, so {"a":{"a":1}} passes while {"a":1,"a":2} stops at the
    // second key.
    if (!top.keys.insert(k).second) return refuse(fmt::format("duplicate field `{}`", k));
    top.pending_key = k;
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    Json* arr = put_container(Json::array());
    if (arr == nullptr) return false;
    stack_.push_back(Frame{arr, {}, {}});
    return true;
  }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    return refuse(plain_message(ex.what()));
  }

  const std::optional<std::string>& error() const { return error_; }

 private:
  // One open container. The pointer stays valid while the frame is on the stack, because the
  // parent gets no new element until this child has closed. Only objects use pending_key and keys.
  struct Frame {
    Json* container;
    std::string pending_key;
    std::set<std::string> keys;
  };

  bool refuse(std::string message) {
    // The first reason is kept, and returning false makes nlohmann stop parsing.
    if (!error_) error_ = std::move(message);
    return false;
  }

  Json* put_container(Json value) {
    // With no open container the value is the document root. Inside an object, key() has just run,
    // so pending_key names the slot to fill.
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& top = stack_.back();
    if (top.container->is_object()) {
      Json& slot = (*top.container)[top.pending_key];
      slot = std::move(value);
      return &slot;
    }
    top.container->push_back(std::move(value));
    return &top.container->back();
  }

  bool put(Json value) { return put_container(std::move(value)) != nullptr; }

  Json& root_;
  std::vector<Frame> stack_;
  std::optional<std::string> error_;
};

constexpr auto kReplace = Json::error_handler_t::replace;

}  // namespace

std::expected<Json, std::string> parse_strict(std::string_view text) {
  Json root;
  StrictSax sax(root);
  bool ok = false;
  try {
    // The last argument demands that the text holds one value and nothing more, so `{} x` is a
    // parse error.
    ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true);
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  if (!ok) return std::unexpected(sax.error().value_or("invalid JSON"));
  return root;
}

// Keeps nlohmann's leniency: the last of several duplicate keys wins, and large integers are not
// refused. That is why integer_of() checks the range again.
std::expected<Json, std::string> parse_value(std::string_view text) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    return std::unexpected(plain_message(e.what()));
  }
}

// Indent -1 gives one compact line, non-ASCII text stays UTF-8, and invalid bytes become U+FFFD
// where the default handler would throw.
std::string dump_sorted(const Json& value) { return value.dump(-1, ' ', false, kReplace); }

std::string dump_ordered(const OrderedJson& value) { return value.dump(-1, ' ', false, kReplace); }

std::string type_name(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "a value";
  }
}

RecordReader::RecordReader(const Json& value, std::string record)
    : value_(value), record_(std::move(record)) {
  // A value that is not an object is an error from the start, so the getters then return their
  // empty values without a lookup.
  if (!value_.is_object()) {
    error_ = fmt::format("invalid type: {}, expected {}", type_name(value_), record_);
  }
}

const Json* RecordReader::member(std::string_view key) const {
  if (!value_.is_object()) return nullptr;
  auto it = value_.find(key);
  return it == value_.end() ? nullptr : &*it;
}

void RecordReader::fail(std::string message) {
  if (!error_) error_ = std::move(message);
}

void RecordReader::wrong_type(std::string_view expected, const Json& found) {
  fail(fmt::format("invalid type: {}, expected {}", type_name(found), expected));
}

const Json* RecordReader::required(std::string_view key) {
  if (error_) return nullptr;
  const Json* m = member(key);
  if (m == nullptr) fail(fmt::format("missing field `{}`", key));
  return m;
}

const Json* RecordReader::optional(std::string_view key) {
  if (error_) return nullptr;
  const Json* m = member(key);
  // A missing key and an explicit null both count as absent, and neither is an error.
  return (m == nullptr || m->is_null()) ? nullptr : m;
}

std::string RecordReader::text(std::string_view key) {
  const Json* m = required(key);
  if (m == nullptr) return {};
  if (!m->is_string()) {
    wrong_type("a string", *m);
    return {};
  }
  return m->get<std::string>();
}

std::optional<std::string> RecordReader::opt_text(std::string_view key) {
  const Json* m = optional(key);
  if (m == nullptr) return std::nullopt;
  if (!m->is_string()) {
    wrong_type("a string", *m);
    return std::nullopt;
  }
  return m->get<std::string>();
}

std::optional<int64_t> RecordReader::integer_of(const Json& m) {
  // A value parsed elsewhere may hold an integer above the signed range: refuse it, never narrow it.
  if (m.is_number_unsigned() && m.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
    fail(fmt::format("invalid value: integer `{}`, expected a signed 64-bit integer", m.get<uint64_t>()));
    return std::nullopt;
  }
  // is_number_integer() holds for signed and unsigned values alike, so 2.0 and "2" are refused
  // here, and an unsigned value that gets this far fits int64.
  if (!m.is_number_integer()) {
    wrong_type("an integer", m);
    return std::nullopt;
  }
  return m.get<int64_t>();
}

int64_t RecordReader::int64(std::string_view key) {
  const Json* m = required(key);
  if (m == nullptr) return 0;
  return integer_of(*m).value_or(0);
}

std::optional<int64_t> RecordReader::opt_int64(std::string_view key) {
  const Json* m = optional(key);
  if (m == nullptr) return std::nullopt;
  return integer_of(*m);
}

double RecordReader::number(std::string_view key) {
  const Json* m = required(key);
  if (m == nullptr) return 0;
  // Integers pass this test too, so 5 is read as 5.0.
  if (!m->is_number()) {
    wrong_type("a number", *m);
    return 0;
  }
  return m->get<double>();
}

std::optional<double> RecordReader::opt_number(std::string_view key) {
  const Json* m = optional(key);
  if (m == nullptr) return std::nullopt;
  if (!m->is_number()) {
    wrong_type("a number", *m);
    return std::nullopt;
  }
  return m->get<double>();
}

bool RecordReader::boolean(std::string_view key) {
  const Json* m = required(key);
  if (m == nullptr) return false;
  if (!m->is_boolean()) {
    wrong_type("a boolean", *m);
    return false;
  }
  return m->get<bool>();
}

std::optional<bool> RecordReader::opt_bool(std::string_view key) {
  const Json* m = optional(key);
  if (m == nullptr) return std::nullopt;
  if (!m->is_boolean()) {
    wrong_type("a boolean", *m);
    return std::nullopt;
  }
  return m->get<bool>();
}

std::vector<std::string> RecordReader::text_list_or_empty(std::string_view key) {
  // member() is used instead of optional(), so a missing key gives an empty list but an explicit
  // null is a wrong type.
  if (error_) return {};
  const Json* m = member(key);
  if (m == nullptr) return {};
  if (!m->is_array()) {
    wrong_type("a list of strings", *m);
    return {};
  }
  std::vector<std::string> out;
  out.reserve(m->size());
  for (const Json& item : *m) {
    if (!item.is_string()) {
      // One bad item discards the whole list, and the error names that item's type: ["a", 1]
      // reports an integer.
      wrong_type("a list of strings", item);
      return {};
    }
    out.push_back(item.get<std::string>());
  }
  return out;
}

std::expected<void, std::string> RecordReader::finish() const {
  if (error_) return std::unexpected(*error_);
  return {};
}

}  // namespace vek_core::json
