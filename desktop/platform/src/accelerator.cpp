/*
 * Turns shortcut text such as "CmdOrCtrl+Shift+F5" into GTK's accelerator form, here
 * "<Primary><Shift>F5". The text is cut at each plus sign, and a part is tried first as a
 * modifier, then as a key. Modifiers collect in the order written until one key ends the shortcut;
 * a part that fits neither table nor pattern stops the parse with an error text.
 */
#include "vek_platform/accelerator.h"

#include <fmt/core.h>

#include <array>
#include <utility>

namespace vek_platform {

namespace {

// Changes ASCII letters only, so the result doesn't depend on the locale and UTF-8 bytes pass
// through intact.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Expects `part` in lower case already. Null means "not a modifier", which sends the caller on to
// `key_name`.
const char* modifier(const std::string& part) {
  static const std::array<std::pair<const char*, const char*>, 11> kModifiers = {{
      {"commandorcontrol", "<Primary>"},
      {"cmdorctrl", "<Primary>"},
      {"control", "<Control>"},
      {"ctrl", "<Control>"},
      {"shift", "<Shift>"},
      {"alt", "<Alt>"},
      {"option", "<Alt>"},
      {"altgr", "<Mod5>"},
      {"super", "<Super>"},
      {"command", "<Super>"},
      {"cmd", "<Super>"},
  }};
  for (const auto& [name, gtk] : kModifiers) {
    if (part == name) return gtk;
  }
  return nullptr;
}

// Key names GTK spells differently from the accelerator text.
std::string key_name(const std::string& part) {
  // The array size must match the rows: a spare element would hold null pointers, and comparing a
  // string with null is undefined.
  static const std::array<std::pair<const char*, const char*>, 16> kKeys = {{
      {"space", "space"},       {"enter", "Return"},   {"return", "Return"}, {"tab", "Tab"},
      {"escape", "Escape"},     {"esc", "Escape"},     {"backspace", "BackSpace"},
      {"delete", "Delete"},     {"insert", "Insert"},  {"home", "Home"},    {"end", "End"},
      {"pageup", "Page_Up"},    {"pagedown", "Page_Down"}, {"up", "Up"},    {"down", "Down"},
      {"left", "Left"},
  }};
  std::string l = lower(part);
  if (l == "right") return "Right";
  for (const auto& [name, gtk] : kKeys) {
    if (l == name) return gtk;
  }
  if (l.size() == 1 && ((l[0] >= 'a' && l[0] <= 'z') || (l[0] >= '0' && l[0] <= '9'))) return l;
  // Function keys: "f12" gives n = 12 and returns "F12"; "f25" is out of range and ends as
  // unknown.
  if (l.size() >= 2 && l.size() <= 3 && l[0] == 'f') {
    int n = 0;
    for (size_t i = 1; i < l.size(); ++i) {
      if (l[i] < '0' || l[i] > '9') return {};
      n = n * 10 + (l[i] - '0');
    }
    if (n >= 1 && n <= 24) return "F" + l.substr(1);
  }
  return {};
}

}  // namespace

std::expected<std::string, std::string> gtk_accelerator(std::string_view text) {
  std::string mods;
  std::string key;
  size_t start = 0;
  // `<=` lets a trailing plus be seen: in "Ctrl+" the second pass starts at 5, the text's size,
  // and finds an empty part. Empty text is refused the same way.
  while (start <= text.size()) {
    size_t plus = text.find('+', start);
    if (plus == std::string_view::npos) plus = text.size();
    std::string part(text.substr(start, plus - start));
    start = plus + 1;
    if (part.empty()) return std::unexpected(fmt::format("empty part in shortcut {}", text));
    // Tested before the modifier lookup, so "A+Ctrl" is refused as well as "A+B".
    if (!key.empty()) return std::unexpected(fmt::format("the key must come last in shortcut {}", text));
    if (const char* m = modifier(lower(part))) {
      mods += m;
      continue;
    }
    key = key_name(part);
    if (key.empty()) return std::unexpected(fmt::format("unknown key {} in shortcut {}", part, text));
  }
  if (key.empty()) return std::unexpected(fmt::format("no key in shortcut {}", text));
  return mods + key;
}

}  // namespace vek_platform
