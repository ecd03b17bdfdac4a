// The preview end to end: `devhost preview E --json` on the demo store, with
// no shop anywhere (the network is held back), before and after a price
// change in the store files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "json_value.h"
#include "reference_shop.h"

namespace {

namespace fs = std::filesystem;
namespace e2e = shoplink::e2e;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("slp" + std::to_string(getpid()));
    fs::remove_all(folder_);
    root_ = folder_ / "inst";
    ASSERT_EQ(e2e::RunCommand({DEVHOST_PATH, "create-demo", root_.string()}).exit_code, 0);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The report of one preview of the export; standard output holds it alone.
  e2e::JsonValue PreviewExport() {
    const e2e::CommandResult result =
        e2e::RunCommand({DEVHOST_PATH, "--root", root_.string(), "--pause-scale", "0", "preview", "E", "--json"});
    EXPECT_EQ(result.exit_code, 0) << result.output;
    e2e::JsonValue report;
    EXPECT_TRUE(e2e::ParseJson(result.output, &report)) << result.output;
    return report;
  }

  // Replaces the first `from` of the store's products file with `to`.
  void EditProducts(const std::string& from, const std::string& to) {
    const fs::path file = root_ / "store" / "products.txt";
    std::string text = ReadFile(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }

  fs::path folder_, root_;
};

TEST_F(Preview, APriceChangeShowsAsExactlyThatChange) {
  const e2e::JsonValue first = PreviewExport();
  EXPECT_EQ(first["document"].text, "data.xml");
  EXPECT_FALSE(first["previous"].boolean);
  const std::size_t products = static_cast<std::size_t>(first["products"].number);
  EXPECT_GT(products, 0u);
  EXPECT_EQ(first["added"].items.size(), products);
  EXPECT_EQ(first["sections"]["produkty"].number, static_cast<double>(products));
  // The demo store holds a name with markup characters, which the writer cleans.
  bool cleaned_name = false;
  for (const e2e::JsonValue& text : first["cleaned_texts"].items) {
    if (text["attribute"].text == "nazwa" && text["stored"].text.find('&') != std::string::npos) {
      cleaned_name = text["written"].text.find('&') == std::string::npos;
    }
  }
  EXPECT_TRUE(cleaned_name);

  EditProducts("net_price.1 = 69.00", "net_price.1 = 65.00");
  const e2e::JsonValue second = PreviewExport();
  EXPECT_TRUE(second["previous"].boolean);
  EXPECT_TRUE(second["added"].items.empty());
  EXPECT_TRUE(second["removed"].items.empty());
  ASSERT_EQ(second["changed"].items.size(), 1u);
  const e2e::JsonValue& change = second["changed"].items[0];
  EXPECT_EQ(change["id"].text, "0000001");
  ASSERT_EQ(change["attributes"].items.size(), 1u);
  EXPECT_EQ(change["attributes"].items[0]["name"].text, "cena");
  EXPECT_EQ(change["attributes"].items[0]["before"].text, "69.00");
  EXPECT_EQ(change["attributes"].items[0]["after"].text, "65.00");
}

TEST_F(Preview, AProductOutOfStockIsRemovedAndAMissingPhotoIsNamed) {
  PreviewExport();
  // Installation profile 5 takes photos from the additional field "foto".
  std::string main = ReadFile(root_ / "EWIKLO.INI");
  main.replace(main.find("Profil=0"), 8, "Profil=5");
  std::ofstream(root_ / "EWIKLO.INI", std::ios::binary | std::ios::trunc) << main;
  EditProducts("stock = 25", "stock = 0");
  const e2e::JsonValue report = PreviewExport();
  bool removed = false;
  for (const e2e::JsonValue& id : report["removed"].items) removed = removed || id.text == "0000001";
  EXPECT_TRUE(removed);
  // The demo store names one photo whose file is not there.
  ASSERT_EQ(report["missing_photos"].items.size(), 1u);
  EXPECT_EQ(report["missing_photos"].items[0]["photo"].text, "brak-pliku.jpg");
  // Nothing left the machine: the document and the photos that exist were held back.
  ASSERT_FALSE(report["uploads"].items.empty());
  EXPECT_EQ(report["uploads"].items[0]["remote"].text, "data.xml");
  ASSERT_EQ(report["script_calls"].items.size(), 1u);
  EXPECT_EQ(report["script_calls"].items[0].text.find("authKey=***") != std::string::npos, true);
}

}  // namespace
