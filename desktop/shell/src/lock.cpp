/*
 * Derives a salted PBKDF2 hash from a PIN, turns the salt and hash into JSON text and back, and
 * makes repeated wrong tries wait. These parts do not call each other: the caller has to ask
 * blocked() before it tests a PIN and then report the outcome through right() or wrong(). The
 * throttle's count and deadline share one mutex and live only in memory.
 */
#include "vek_desktop_lib/lock.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "vek_core/json.h"

namespace vek_desktop_lib::lock {

namespace {

// This count is not stored beside the salt and hash, so changing it makes hashes saved earlier
// stop matching their PINs.
constexpr int kIterations = 120000;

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
  // The cast cuts off the fraction and the text adds one, so 0.4 s left reads as 1 s, never as 0
  // s.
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
  // Stops at the maximum, since wrapping round to 0 would end the waits.
  if (fails_ < UINT32_MAX) ++fails_;
  if (fails_ >= 5) {
    // The fifth miss in a row waits 15 s and the sixth 30 s; from the eleventh on the shift stays
    // at 6, so 15 << 6 = 960 s is the longest wait. A wait that runs out does not clear the count;
    // only right() does.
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

}  // namespace vek_desktop_lib::lock
