// Request paths and damaged streams through the asset server: any path must
// yield the start page or an asset, never a crash or a read outside the blob.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vek_context/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\n');
  std::string_view path = input.substr(0, split);
  std::string stream(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));

  // One start page whose compressed bytes are the rest of the input.
  const vek_context::AssetEntry slots[] = {
      {"/index.html", "text/html", 0, static_cast<uint32_t>(stream.size()), 0},
  };
  const uint32_t seeds[] = {1};
  const char* const hashes[] = {"'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA='"};
  const vek_context::InlineHash inline_hashes[] = {{"/index.html", "'sha256-BBBB'"}};
  vek_context::AssetTable table{slots, seeds, reinterpret_cast<const unsigned char*>(stream.data()), hashes,
                                inline_hashes};
  auto served = vek_context::serve(table, path, "default-src 'self'; script-src 'self'");
  if (served && served->key != "/index.html") __builtin_trap();
  return 0;
}
