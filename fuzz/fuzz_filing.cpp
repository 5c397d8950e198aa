// Feeds arbitrary bytes to the filing readers, the name sanitisers, the
// classifier and the HTML escaper: none may crash, and every name they make
// must be one safe path component.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vek_core/filing.h"
#include "vek_core/json.h"
#include "vek_core/unicode.h"

using namespace vek_core::filing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string segment = sanitize_segment(text);
  if (segment.find_first_of("/\\:*?\"<>|") != std::string::npos) std::abort();
  if (segment == "." || segment == "..") std::abort();
  if (vek_core::unicode::make_valid_utf8(segment) != segment) std::abort();

  size_t cut = size / 2;
  std::string name = sanitize_filename(text.substr(0, cut), text.substr(cut), text.substr(cut / 2));
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.starts_with('.')) std::abort();

  (void)classify_activity(std::string(text.substr(0, cut)), std::string(text.substr(cut)), std::string(text),
                          std::nullopt);
  (void)esc_html(text);

  auto parsed = vek_core::json::parse_strict(text);
  if (!parsed) return 0;
  if (auto s = read_filing_settings(*parsed)) {
    (void)vek_core::json::dump_ordered(to_json(*s));
    for (ActivityKind kind : ActivityKind::all()) (void)s->folder_for(kind);
  }
  if (auto list = read_saved_entries(*parsed)) (void)vek_core::json::dump_ordered(to_json(*list));
  return 0;
}
