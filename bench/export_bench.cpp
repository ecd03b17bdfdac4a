// The catalogue export's writing over generated catalogues: the full elements
// of one warehouse, and the collected list merged over every warehouse.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "catalog/elements/warehouse_export.h"
#include "config/shop_settings.h"
#include "devhost/core/host_state.h"
#include "devhost/core/installation.h"
#include "devhost/core/store/demo_store.h"
#include "devhost/core/store/store.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "text/growing_list.h"
#include "text/utf_text_writer.h"

namespace {

namespace fs = std::filesystem;
namespace catalog = shoplink::catalog;
namespace text = shoplink::text;

constexpr int kWarehouses = 4;
constexpr const char* kDocument = "katalog.xml";

fs::path Root(long products) {
  // A short name: the settings' paths in the local directory are limited.
  return fs::temp_directory_path() / ("slb" + std::to_string(getpid()) + "_" + std::to_string(products));
}

// The installations made by this run, removed when it ends.
std::set<long>& Made() {
  static std::set<long> made;
  return made;
}

// Enters a generated installation of `products` products in kWarehouses
// warehouses (made once per size) with its store loaded, and returns its
// settings for installation profile `profile` (0: the standard rules).
shoplink::config::ShopSettings Enter(long products, int profile = 0) {
  static long entered = -1;
  const fs::path root = Root(products);
  std::string error;
  if (Made().insert(products).second) {
    devhost::store::CatalogueOptions options;
    options.products = products;
    options.warehouses = kWarehouses;
    if (!devhost::CreateDemoInstallation(root.string(), &error) ||
        !devhost::store::GenerateCatalogue(root.string(), options, &error)) {
      std::fprintf(stderr, "export_bench: %s\n", error.c_str());
      std::abort();
    }
  }
  if (entered != products) {
    if (!devhost::EnterInstallation(root.string(), &error) || !devhost::store::LoadActiveStore("store", &error)) {
      std::fprintf(stderr, "export_bench: %s\n", error.c_str());
      std::abort();
    }
    entered = products;
  }
  shoplink::frame::SetInstallationProfileForTesting(profile);
  shoplink::config::ShopSettings settings{};
  shoplink::config::LoadShopSettings(&settings);
  return settings;
}

long DocumentSize() {
  std::error_code code;
  const auto size = fs::file_size(kDocument, code);
  return code ? 0 : static_cast<long>(size);
}

// WyeksportujMagazyn of warehouse 0 into a framed document; products with no
// stock are let through, as the full catalogue does. The second argument is
// the profile: 48 adds each product's additional fields (a generated
// catalogue gives every tenth product one).
void BM_ExportWarehouse(benchmark::State& state) {
  const shoplink::config::ShopSettings settings = Enter(state.range(0), static_cast<int>(state.range(1)));
  long written = 0;
  for (auto _ : state) {
    text::ImageUploadList images;
    text::DescribedProductSet described;
    // Written as the export writes its document: through the document's
    // own output block.
    text::OutputDocument document(kDocument);
    if (!document) {
      state.SkipWithError("cannot open the document");
      break;
    }
    text::DataDocumentFrame::WriteHeader(document.get());
    written += catalog::WyeksportujMagazyn(0, document.get(), &images, &described, settings, true);
    text::DataDocumentFrame::WriteFooter(document.get());
    document.Close();
    text::ReleaseList(&images);
    text::ReleaseList(&described);
  }
  state.SetItemsProcessed(written);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * DocumentSize());
}
BENCHMARK(BM_ExportWarehouse)
    ->ArgsProduct({{1000, 20000}, {0, 48}})
    ->ArgNames({"products", "profile"})
    ->Unit(benchmark::kMillisecond);

// CollectWarehouse over every warehouse, then WriteCollectedList into a
// framed document.
void BM_ExportCollectedList(benchmark::State& state) {
  const shoplink::config::ShopSettings settings = Enter(state.range(0));
  long taken = 0;
  for (auto _ : state) {
    text::ImageUploadList images;
    text::DescribedProductSet described;
    catalog::CollectedProductList list;
    for (std::int16_t warehouse = 0; warehouse < kWarehouses; ++warehouse) {
      taken += catalog::CollectWarehouse(&list, warehouse, &images, &described, &settings);
    }
    text::OutputDocument document(kDocument);
    if (!document) {
      state.SkipWithError("cannot open the document");
      break;
    }
    text::DataDocumentFrame::WriteHeader(document.get());
    catalog::WriteCollectedList(list, document.get());
    text::DataDocumentFrame::WriteFooter(document.get());
    document.Close();
    text::ReleaseList(&list);
    text::ReleaseList(&images);
    text::ReleaseList(&described);
  }
  state.SetItemsProcessed(taken);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * DocumentSize());
}
BENCHMARK(BM_ExportCollectedList)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The plug-in's pauses are waits for the person at the terminal, not work.
  devhost::Options().pause_scale = 0;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const fs::path previous = fs::current_path();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  devhost::store::SetActiveStore(nullptr);
  fs::current_path(previous);
  std::error_code code;
  for (long products : Made()) fs::remove_all(Root(products), code);
  return 0;
}
