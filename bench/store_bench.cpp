// Loading a large generated store, and scanning a warehouse of it as the
// catalogue export does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "devhost/core/operations.h"
#include "devhost/core/store/demo_store.h"
#include "devhost/core/store/store.h"

namespace {

namespace fs = std::filesystem;

// A generated installation of `products` products in 4 warehouses, made once
// per size.
std::string Catalogue(long products) {
  fs::path root =
      fs::temp_directory_path() / ("shoplink_store_bench_" + std::to_string(getpid()) + "_" + std::to_string(products));
  if (!fs::exists(root / "store" / "products.txt")) {
    devhost::store::CatalogueOptions options;
    options.products = products;
    options.warehouses = 4;
    std::string error;
    if (!devhost::store::GenerateCatalogue(root.string(), options, &error)) std::abort();
  }
  return (root / "store").string();
}

void BM_LoadStore(benchmark::State& state) {
  std::string directory = Catalogue(state.range(0));
  for (auto _ : state) {
    std::string error;
    auto store = devhost::store::Store::Load(directory, &error);
    benchmark::DoNotOptimize(store);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadStore)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScanWarehouse(benchmark::State& state) {
  std::string error;
  devhost::store::SetActiveStore(devhost::store::Store::Load(Catalogue(state.range(0)), &error));
  long read = 0;
  for (auto _ : state) {
    devhost::Cursor cursor[24];
    unsigned char key[8];
    torlen_InitDictionaryIndexKey(0, key, "MMM", ".MGR", 103);
    if (torlen_OpenCursor(cursor, nullptr, 4, key, 0, 0)) {
      while (torlen_CursorNext(cursor) == 1) ++read;
    }
    torlen_CursorClose(cursor);
    torlen_DestroyCursor(cursor);
  }
  state.SetItemsProcessed(read);
  devhost::store::SetActiveStore(nullptr);
}
BENCHMARK(BM_ScanWarehouse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One cursor step alone, as the export takes it: between two steps the
// plug-in writes the product's element (here: 16 KB of other memory
// written), so that the next record is not in the cache for its own sake.
void BM_CursorStep(benchmark::State& state) {
  std::string error;
  devhost::store::SetActiveStore(devhost::store::Store::Load(Catalogue(state.range(0)), &error));
  std::vector<unsigned char> elsewhere(16 << 10);
  long read = 0;
  for (auto _ : state) {
    devhost::Cursor cursor[24];
    unsigned char key[8];
    torlen_InitDictionaryIndexKey(0, key, "MMM", ".MGR", 103);
    std::chrono::steady_clock::duration stepping{};
    if (torlen_OpenCursor(cursor, nullptr, 4, key, 0, 0)) {
      for (;;) {
        const auto start = std::chrono::steady_clock::now();
        const bool next = torlen_CursorNext(cursor) == 1;
        stepping += std::chrono::steady_clock::now() - start;
        if (!next) break;
        ++read;
        std::fill(elsewhere.begin(), elsewhere.end(), static_cast<unsigned char>(read));
        benchmark::DoNotOptimize(elsewhere.data());
      }
    }
    torlen_CursorClose(cursor);
    torlen_DestroyCursor(cursor);
    state.SetIterationTime(std::chrono::duration<double>(stepping).count());
  }
  state.SetItemsProcessed(read);
  devhost::store::SetActiveStore(nullptr);
}
BENCHMARK(BM_CursorStep)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
