// Logo PNGs come from the interface as bytes: the decoder and scaler must
// refuse anything broken without crashing or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vek_core/print/raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> png(data, data + size);
  auto raster = vek_core::print::raster::Raster::from_png(png, 384);
  if (raster && raster->data.size() != static_cast<size_t>(raster->height) * ((raster->width + 7) / 8)) __builtin_trap();
  return 0;
}
