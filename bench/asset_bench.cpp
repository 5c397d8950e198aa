// Serving the largest embedded asset: key lookup, Brotli decoding into a fresh
// buffer and, for a page, its policy. Budget: 10 ms. Limit: one-shot Brotli
// decoding of the same stream into a buffer sized in advance.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <string>

#include "vek_context/assets.h"
#include "vek_context/config.h"

namespace {

const vek_context::AssetEntry& largest() {
  const vek_context::AssetEntry* best = nullptr;
  for (const auto& e : vek_context::embedded_assets().slots) {
    if (e.key[0] != '\0' && (best == nullptr || e.unpacked_size > best->unpacked_size)) best = &e;
  }
  return *best;
}

void BM_ServeLargestAsset(benchmark::State& state) {
  const auto& entry = largest();
  const std::string csp = vek_context::build_config()->csp;
  for (auto _ : state) {
    auto served = vek_context::serve(vek_context::embedded_assets(), entry.key, csp);
    if (!served || served->key != entry.key) state.SkipWithError("the largest asset was not served");
    benchmark::DoNotOptimize(served);
  }
  state.SetLabel(std::string(entry.key) + ", " + std::to_string(entry.unpacked_size) + " bytes");
}
BENCHMARK(BM_ServeLargestAsset)->Unit(benchmark::kMillisecond);

void BM_BrotliOneShot(benchmark::State& state) {
  const auto& entry = largest();
  const unsigned char* stream = vek_context::embedded_assets().blob + entry.offset;
  std::string out(entry.unpacked_size, '\0');
  for (auto _ : state) {
    size_t size = out.size();
    if (BrotliDecoderDecompress(entry.size, stream, &size, reinterpret_cast<uint8_t*>(out.data())) !=
        BROTLI_DECODER_RESULT_SUCCESS) {
      state.SkipWithError("the stream does not decode");
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_BrotliOneShot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
