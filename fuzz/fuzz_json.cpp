// Feeds arbitrary bytes to the strict JSON reader and the record readers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vek_core/api_records.h"
#include "vek_core/json.h"

// Input that fails the strict parse ends the run; a parsed value goes through loose field reads, a
// sorted dump and the session and page readers. Results are discarded, so a failure shows only as
// a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = vek_core::json::parse_strict(text);
  if (!parsed) return 0;
  vek_core::json::RecordReader r(*parsed, "struct Fuzz");
  r.opt_text("a");
  r.opt_int64("b");
  r.text_list_or_empty("c");
  (void)vek_core::json::dump_sorted(*parsed);
  if (auto s = vek_core::api::read_session(*parsed)) (void)vek_core::json::dump_ordered(vek_core::api::to_json(*s));
  if (auto p = vek_core::api::read_page(*parsed)) (void)p->items.size();
  return 0;
}
