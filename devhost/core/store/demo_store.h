// The demo store and the catalogue generator: the store files of an
// installation, written into "<root>/store" (docs/store.md).
#pragma once

#include <string>

namespace devhost::store {

// Writes the demo shop: warehouses 0, 1, 3 and 5 (5 listed without
// products), Polish products with and without stock, additional fields,
// groups, dictionaries, a category tree, a size chart, substitutes,
// promotions, customers, individual prices, sale units and stock cards; and
// beside the store the photos ("<root>/obrazki/") and description files
// ("<root>/opisy/") some products refer to, with "local/sklepObr.ini"
// pointing the plug-in at those two folders. Existing files are replaced.
// False with a reason when a file cannot be written.
bool CreateDemoStore(const std::string& root, std::string* error);

struct CatalogueOptions {
  long products = 1000;
  int warehouses = 1;
  unsigned seed = 1;
};

// Replaces "<root>/store" with a generated catalogue of `products` products
// spread over warehouses 0 to warehouses - 1 (at most 65535 in each), with
// groups, a category tree, dictionaries and an additional field for every
// tenth product. The same options give the same files.
bool GenerateCatalogue(const std::string& root, const CatalogueOptions& options, std::string* error);

}  // namespace devhost::store
