// The store's file reader: any text, read as any of the store's files, is
// either loaded or refused with a message naming the file.
#include <string>
#include <utility>
#include <vector>

#include "devhost/core/store/layouts.h"
#include "devhost/core/store/store.h"

namespace store = devhost::store;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = {"warehouses.txt", "groups.txt", "dictionaries.txt"};
    for (const store::TableLayout& layout : store::TableLayouts()) all.push_back(layout.file);
    return all;
  }();
  if (size == 0) return 0;
  // The first byte chooses the file the rest is read as.
  const std::string& name = names[data[0] % names.size()];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  std::unique_ptr<store::Store> loaded = store::Store::FromTexts({{name, text}}, "store", &error);
  if (!loaded && error.find(name) == std::string::npos) std::abort();
  return 0;
}
