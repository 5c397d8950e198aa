#include "vek_desktop_lib/lock.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "vek_core/db.h"
#include "vek_core/json.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::lock {

namespace {

constexpr int kIterations = 120000;
constexpr const char* kMetaKey = "lock_pin";

// A PIN matches when the record's hash is exactly the hash of this PIN with its salt.
bool matches(const Stored& stored, std::string_view pin) {
  return hash(stored.salt, pin) == stored.hash;
}

// The stored record of the locked connection: none when absent or unreadable.
std::expected<std::optional<Stored>, std::string> read_stored(vek_core::db::Connection& conn) {
  auto text = vek_core::db::get_meta(conn, kMetaKey);
  if (!text) return std::unexpected(text.error().text());
  if (!*text) return std::nullopt;
  return parse_stored(**text);
}

}  // namespace

std::string hash(std::string_view salt, std::string_view pin) {
  std::array<unsigned char, 32> out{};
  // Only an allocation failure inside OpenSSL makes this fail.
  if (PKCS5_PBKDF2_HMAC(pin.data(), static_cast<int>(pin.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), kIterations, EVP_sha256(), static_cast<int>(out.size()),
                        out.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(64);
  for (unsigned char b : out) {
    hex.push_back(kHex[b >> 4]);
    hex.push_back(kHex[b & 0x0f]);
  }
  return hex;
}

bool valid_pin(std::string_view pin) {
  return pin.size() >= 4 && pin.size() <= 8 &&
         std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<Stored> parse_stored(std::string_view text) {
  auto parsed = vek_core::json::parse_strict(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto salt = parsed->find("salt");
  auto h = parsed->find("hash");
  if (salt == parsed->end() || h == parsed->end() || !salt->is_string() || !h->is_string()) return std::nullopt;
  return Stored{salt->get<std::string>(), h->get<std::string>()};
}

std::string stored_text(const Stored& stored) {
  vek_core::json::OrderedJson out = vek_core::json::OrderedJson::object();
  out["salt"] = stored.salt;
  out["hash"] = stored.hash;
  return vek_core::json::dump_ordered(out);
}

// ---- Throttle ---------------------------------------------------------------

Throttle::Throttle(Clock now) : now_(std::move(now)) {}

std::optional<std::string> Throttle::blocked() const {
  std::lock_guard lock(mutex_);
  if (!until_) return std::nullopt;
  const auto now = now_();
  if (now >= *until_) return std::nullopt;
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(*until_ - now).count();
  return fmt::format("Too many wrong tries. Wait {} s.", whole + 1);
}

void Throttle::right() {
  std::lock_guard lock(mutex_);
  fails_ = 0;
  until_.reset();
}

void Throttle::wrong() {
  std::lock_guard lock(mutex_);
  if (fails_ < UINT32_MAX) ++fails_;
  if (fails_ >= 5) {
    const uint32_t doublings = std::min<uint32_t>(fails_ - 5, 6);
    until_ = now_() + std::chrono::seconds(15LL << doublings);
  }
}

uint32_t Throttle::fails() const {
  std::lock_guard lock(mutex_);
  return fails_;
}

Throttle& process_throttle() {
  static Throttle throttle;
  return throttle;
}

// ---- commands -----------------------------------------------------------------

namespace {

CommandResult has_pin(AppHandle& app, const Args&) {
  auto live = require_session(app);
  if (!live) return std::unexpected(live.error());
  return with_db(*live, [](vek_core::db::Connection& conn) -> CommandResult {
    auto stored = read_stored(conn);
    if (!stored) return std::unexpected(stored.error());
    return stored->has_value();
  });
}

// The work of `lock_set_pin` on its worker, the PIN already checked.
CommandResult set_pin_work(AppHandle& app, const std::string& pin, const std::optional<std::string>& current) {
  auto live = require_session(app);
  if (!live) return std::unexpected(live.error());
  return with_db(*live, [&](vek_core::db::Connection& conn) -> CommandResult {
    auto stored = read_stored(conn);
    if (!stored) return std::unexpected(stored.error());
    if (*stored && (!current || !matches(**stored, *current))) {
      return std::unexpected(std::string("The current PIN is wrong."));
    }
    Stored fresh;
    fresh.salt = vek_core::db::new_key_hex();
    fresh.hash = hash(fresh.salt, pin);
    auto written = vek_core::db::set_meta(conn, kMetaKey, stored_text(fresh));
    if (!written) return std::unexpected(written.error().text());
    return null_result();
  });
}

// Runs `work` on a blocking worker; a worker that fails to finish answers the
// runtime's own text, without the "internal error: " of the other commands.
CommandResult on_worker(AppHandle& app, const std::function<CommandResult()>& work) {
  CommandResult result = std::unexpected(std::string());
  auto ran = app.runtime().run_blocking([&] { result = work(); });
  if (!ran) return std::unexpected(ran.error());
  return result;
}

CommandResult set_pin(AppHandle& app, const Args& args) {
  auto pin = args.text("pin");
  if (!pin) return std::unexpected(pin.error());
  auto current = args.opt_text("current");
  if (!current) return std::unexpected(current.error());
  // The format comes before the session.
  if (!valid_pin(*pin)) return std::unexpected(std::string("Use 4 to 8 digits."));
  return on_worker(app, [&] { return set_pin_work(app, *pin, *current); });
}

CommandResult unlock(AppHandle& app, const Args& args, Throttle& throttle) {
  auto pin = args.text("pin");
  if (!pin) return std::unexpected(pin.error());
  if (auto wait = throttle.blocked()) return std::unexpected(*wait);

  auto checked = on_worker(app, [&]() -> CommandResult {
    auto live = require_session(app);
    if (!live) return std::unexpected(live.error());
    return with_db(*live, [&](vek_core::db::Connection& conn) -> CommandResult {
      auto stored = read_stored(conn);
      if (!stored) return std::unexpected(stored.error());
      // With no PIN stored every PIN is wrong.
      return stored->has_value() && matches(**stored, *pin);
    });
  });
  // No session, a database error or a failed worker leave the throttle alone.
  if (!checked) return checked;
  if (checked->get<bool>()) {
    throttle.right();
    return null_result();
  }
  throttle.wrong();
  return std::unexpected(std::string("That's not the PIN."));
}

}  // namespace

void register_lock_commands(CommandTable& table, Throttle& throttle) {
  table.add("lock_has_pin", has_pin);
  table.add("lock_set_pin", set_pin);
  table.add("lock_unlock", [&throttle](AppHandle& app, const Args& args) { return unlock(app, args, throttle); });
}

}  // namespace vek_desktop_lib::lock
