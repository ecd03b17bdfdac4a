// Generated catalogues of any size, for benchmarks and load tests: the same
// store files as the demo, made from word lists with a fixed-seed generator.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "devhost/core/store/demo_store.h"
#include "devhost/core/store/store.h"
#include "devhost/core/whole_file.h"

namespace devhost::store {
namespace fs = std::filesystem;

namespace {

// Pick draws from these lists by index, so adding, removing or reordering words changes the files
// a given seed produces.
constexpr const char* kKinds[] = {"Kawa",  "Herbata", "Kubek", "Młynek", "Czekolada", "Syrop",
                                  "Kakao", "Dzbanek", "Filtr", "Yerba",  "Ciastka",   "Miód"};
constexpr const char* kAdjectives[] = {"ziarnista", "mielona", "zielona",   "czarna",  "ceramiczny", "ręczny",
                                       "gorzka",    "klonowy", "naturalne", "szklany", "papierowy",  "lipowy"};
constexpr const char* kOrigins[] = {"Brazylia", "Kolumbia", "Etiopia", "Kenia",     "Indie",
                                    "Chiny",    "Polska",   "Peru",    "Gwatemala", "Wietnam"};
constexpr const char* kProducers[] = {"Palarnia Mazowsze", "Herbaciarnia Orient", "Ceramika Bolesławiec",
                                      "Drewniane Cuda",    "Słodka Chata",        "agt Dystrybucja"};
// The repeated entry is a weight: three of five draws give "szt".
constexpr const char* kUnits[] = {"szt", "szt", "szt", "kg", "opak."};
constexpr int kGroups = 20;
constexpr int kTopCategories = 10;
constexpr int kSubcategories = 5;

// A small fixed generator, so that the same seed gives the same files on
// every platform.
class Random {
 public:
  // Unsigned arithmetic wraps by definition, so large seeds are fine; seed 0 starts from state 1.
  explicit Random(unsigned seed) : state_(seed * 2654435761u + 1) {}
  unsigned Next() {
    // A linear congruential step. The lowest bits of such a state repeat after short cycles, so
    // the lowest 8 are dropped and 24 are kept, giving 0 to 16777215.
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 8) & 0xFFFFFF;
  }
  // Gives 0 to limit - 1; the limit must not be 0, as it is a divisor.
  unsigned Below(unsigned limit) { return Next() % limit; }

 private:
  unsigned state_;
};

// N is taken from the array itself, so a list can grow without a count to keep in step.
template <typename T, std::size_t N>
const char* Pick(Random& random, const T (&list)[N]) {
  return list[random.Below(N)];
}

// Works in whole grosze to avoid floating point: 1234 gives "12.34" and 5 gives "0.05".
std::string Money(unsigned grosze) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u", grosze / 100, grosze % 100);
  return text;
}

}  // namespace

bool GenerateCatalogue(const std::string& root, const CatalogueOptions& options, std::string* error) {
  // Tested before anything is deleted, so refused options leave an existing store as it was. The
  // limit fits the numbering below: with 2 warehouses, product 131070 is the last and gets number
  // 65535.
  if (options.products < 0 || options.warehouses < 1 || options.warehouses > 100 ||
      options.products > 65535L * options.warehouses) {
    *error = "a catalogue has 1 to 100 warehouses and at most 65535 products in each";
    return false;
  }
  fs::path store = fs::path(root) / kStoreDirectoryName;
  std::error_code code;
  // Removes the whole store directory, including files that this generator does not write, so
  // nothing of an earlier store mixes with the new one.
  fs::remove_all(store, code);
  fs::create_directories(store, code);
  if (code) {
    *error = "cannot create " + store.string() + ": " + code.message();
    return false;
  }
  Random random(options.seed);

  std::string warehouses;
  for (int w = 0; w < options.warehouses; ++w) {
    warehouses += "[warehouse]\nnumber = " + std::to_string(w) + "\nname = Magazyn " + std::to_string(w) + "\n\n";
  }
  std::string groups;
  for (int g = 1; g <= kGroups; ++g) {
    groups += "[group]\nnumber = " + std::to_string(g) + "\nname = Grupa " + std::to_string(g) + "\n\n";
  }
  // The VAT dictionary has to hold the rates in kVat; its 0 is not drawn.
  std::string dictionaries =
      "[dictionary 83 Stawki VAT]\n23 = 23\n8 = 8\n5 = 5\n0 = 0\n\n"
      "[dictionary 123 Jednostki przeliczeniowe]\nkg = kilogram\n\n"
      "[dictionary 151 Formy płatności]\n1 = gotówka\n2 = przelew\n";
  std::string categories;
  for (int top = 1; top <= kTopCategories; ++top) {
    // Ids are top * 100 plus the subcategory: category 3.2 has id 302 and its parent 300. The
    // products below rely on this formula.
    categories += "[category]\nname = Kategoria " + std::to_string(top) + "\ncode = " + std::to_string(top) +
                  "\nid = " + std::to_string(top * 100) + "\n\n";
    for (int sub = 1; sub <= kSubcategories; ++sub) {
      categories += "[category]\nname = Kategoria " + std::to_string(top) + "." + std::to_string(sub) +
                    "\ncode = " + std::to_string(top) + "." + std::to_string(sub) +
                    "\nid = " + std::to_string(top * 100 + sub) + "\n\n";
    }
  }

  std::string products;
  std::string fields;
  // An estimate of 420 bytes a product, which spares repeated copying as the text grows; a longer
  // text still fits.
  products.reserve(static_cast<std::size_t>(options.products) * 420);
  static constexpr int kVat[] = {23, 23, 8, 5};
  for (long i = 0; i < options.products; ++i) {
    // Products are dealt out in turn: with 3 warehouses, i = 4 goes to warehouse 1 as number 2.
    // Numbers start at 1, since 0 marks an emptied record in the store files.
    int warehouse = static_cast<int>(i % options.warehouses);
    long number = i / options.warehouses + 1;
    unsigned net = 100 + random.Below(50000);
    int vat = kVat[random.Below(4)];
    // Whole grosze, with the fraction cut off: net 1234 at 23 percent adds 283 and gives 1517,
    // written as "15.17".
    unsigned gross = net + net * vat / 100;
    // In thousandths of a unit. One draw in eight leaves the product out of stock.
    unsigned stock = random.Below(8) == 0 ? 0 : random.Below(500000);
    char symbol[24];
    std::snprintf(symbol, sizeof symbol, "GEN-%07ld", i + 1);
    int top = 1 + static_cast<int>(random.Below(kTopCategories));
    // Adding 1000 and cutting the first digit keeps the zeros of the stock: 12007 gives "12." and
    // "1007" without its 1, so "12.007". The category draw runs from 0 to 5, where 0 means the top
    // category itself. Months 1 to 9 and days 10 to 19 fit the fixed digits of the date.
    products += "[product]\nwarehouse = " + std::to_string(warehouse) + "\nnumber = " + std::to_string(number) +
                "\nsymbol = " + symbol + "\nname = " + Pick(random, kKinds) + " " + Pick(random, kAdjectives) + " " +
                Pick(random, kOrigins) + " " + std::to_string(i + 1) + "\ndescription = Towar wygenerowany numer " +
                std::to_string(i + 1) + ".\nunit = " + Pick(random, kUnits) +
                "\nstock = " + std::to_string(stock / 1000) + "." + std::to_string(stock % 1000 + 1000).substr(1) +
                "\nvat_rate = " + std::to_string(vat) + "\nnet_price.1 = " + Money(net) +
                "\nnet_price.2 = " + Money(net * 95 / 100) + "\ngross_price.1 = " + Money(gross) +
                "\ngross_price.2 = " + Money(gross * 95 / 100) + "\nproducer = " + Pick(random, kProducers) +
                "\ngroup = " + std::to_string(1 + random.Below(kGroups)) +
                "\ncategory = " + std::to_string(top * 100 + static_cast<int>(random.Below(kSubcategories + 1))) +
                "\nchange_date = 2024-0" + std::to_string(1 + random.Below(9)) + "-1" +
                std::to_string(random.Below(10)) + (random.Below(20) == 0 ? "\nflags = web" : "") + "\n\n";
    // Products 1, 11, 21 and so on get a photo field. Only the path is written; no picture is made
    // for it.
    if (i % 10 == 0) {
      fields += "[field]\nowner_number = " + std::to_string(number) + "\nowner_sub = " + std::to_string(warehouse) +
                "\nname = foto\nlabel = Zdjęcie\ndata_type = grafika\nvalue = obrazki/" + symbol + ".jpg\n\n";
    }
  }

  const std::pair<const char*, const std::string*> files[] = {
      {"warehouses.txt", &warehouses}, {"groups.txt", &groups},     {"dictionaries.txt", &dictionaries},
      {"categories.txt", &categories}, {"products.txt", &products}, {"extra_fields.txt", &fields},
  };
  for (const auto& [name, text] : files) {
    // Stops at the first file that cannot be written; those already written stay.
    if (!WriteWholeFile(store / name, *text, error)) return false;
  }
  return true;
}

}  // namespace devhost::store
