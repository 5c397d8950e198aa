// The printing records read from the interface's JSON: receipts, dockets, shift
// reports, targets and the stored printer settings.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vek_core/json.h"
#include "vek_core/print/documents.h"
#include "vek_core/print/printer_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto value = vek_core::json::parse_strict(text);
  if (!value) return 0;
  using namespace vek_core::print;
  (void)documents::read_receipt(*value);
  (void)documents::read_template(*value);
  (void)documents::read_job_options(*value);
  (void)documents::read_docket(*value);
  (void)documents::read_shift_report(*value);
  (void)transport::read_target(*value);
  (void)escpos::read_paper(*value);
  (void)read_printer_settings(*value);
  return 0;
}
