// The price lists end to end in one process: WyeksportujCennik of the real
// plug-in on a store of its own, the development host's FTP client, and the
// reference shop, which reads every list that arrives in server set 2's
// directory with its XML parser and keeps it by number. Every list the
// plug-in sends is read back here with expat too.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalog/actions/price_list_export.h"
#include "config/ini_access.h"
#include "devhost/core/host_files.h"
#include "devhost/core/host_memory.h"
#include "devhost/core/host_state.h"
#include "devhost/core/network/network_journal.h"
#include "json_value.h"
#include "product_fixture.h"
#include "reference_shop.h"
#include "transport_settings.h"
#include "xml_document.h"

namespace {

namespace fs = std::filesystem;
namespace e2e = shoplink::e2e;
using shoplink::testing::SetText;
using shoplink::testing::XmlElement;

constexpr const char* kPassword = "haslo-cennikow";
constexpr const char* kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<katalog>\n";

// Warehouse 0: four names for the discount rule, a product without stock, one
// with the "web" bit and a record without a number (neither ever listed), and
// a product of another warehouse. Profile 12 lists the gross prices of
// levels 1 and 2.
constexpr const char* kProducts = R"(
[product]
warehouse = 0
number = 1
symbol = KAW-1
name = Kawa Arabica
stock = 5
vat_rate = 23
unit = kg
group = 2
category = 3
gross_price.1 = 10
gross_price.2 = 9
[product]
warehouse = 0
number = 2
symbol = HER-1
name = *Herbata
stock = 1
vat_rate = 23
gross_price.1 = 20
gross_price.2 = 18
[product]
warehouse = 0
number = 3
symbol = KUB-1
name = -Kubek
stock = 2
vat_rate = 23
gross_price.1 = 30
gross_price.2 = 27
[product]
warehouse = 0
number = 4
symbol = CZE-1
name = PROM Czekolada
stock = 3
vat_rate = 23
gross_price.1 = 40
gross_price.2 = 36
[product]
warehouse = 0
number = 5
symbol = SYR-1
name = Syrop
stock = 4
flags = web
gross_price.1 = 50
[product]
warehouse = 0
number = 6
symbol = CUK-1
name = Cukier
vat_rate = 23
gross_price.1 = 5
gross_price.2 = 4
[product]
warehouse = 0
number = 0
symbol = PUSTY
name = Bez numeru
stock = 1
[product]
warehouse = 1
number = 7
symbol = MAG-1
name = Inny magazyn
stock = 1
gross_price.1 = 70
)";

// One listed product: "id cena cena2 rabat dostepny", as the list writes them.
using Items = std::vector<std::string>;

// The whole warehouse for D = 20.
const Items kTwenty = {"0000001 8.00 7.20 20.00 5.00", "0000002 19.00 17.10 5.00 1.00",
                       "0000003 27.00 24.30 10.00 2.00", "0000004 40.00 36.00 0.00 3.00",
                       "0000006 4.00 3.20 20.00 0.00"};

enum class Fault { kNone, kUploadOfList3, kConnect, kCreateList2, kDiskFullInList2, kMemory };

struct ListCase {
  const char* what;
  std::map<int, int> discounts;  // list -> its key's value; the others' keys are missing
  Fault fault;
  int result;
  std::map<int, Items> sent;  // what the shop holds afterwards, by list
  std::set<int> header_only;  // local files that hold the header only
  std::set<int> kept_local;   // lists written (or in the way) but not sent
  // The end of what the user saw (status boxes, pauses, messages).
  std::vector<std::string> tail;
  // Keys holding what the host cannot read as a number, as typed.
  std::map<int, std::string> unreadable = {};
};

const std::vector<std::string> kListSent = {"open Uwaga: Otwieranie pliku cennika", "pause 200", "close"};

class PriceListEndToEnd : public shoplink::testing::ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    UseStore({{"warehouses.txt", "[warehouse]\nnumber = 0\n[warehouse]\nnumber = 1\n"},
              {"products.txt", kProducts},
              {"dictionaries.txt", "[dictionary 83 VAT]\n23 = 23\n"}});
    Profile(12);
    previous_port_ = devhost::Options().ftp_standard_port;
    previous_scale_ = devhost::Options().pause_scale;
    devhost::Options().pause_scale = 0;
  }
  void TearDown() override {
    shop_.reset();
    devhost::Options().ftp_standard_port = previous_port_;
    devhost::Options().pause_scale = previous_scale_;
    ProductTest::TearDown();
  }

  // A new shop, and the settings pointing server set 2 at it (set 1 leads
  // nowhere, so that only set 2 can carry the lists).
  void StartShop(int run) {
    shop_.reset();
    e2e::ShopOptions options;
    options.password = kPassword;
    options.extra = {"--price-list-dir", "cenniki/"};
    shop_ = std::make_unique<e2e::ReferenceShop>(folder_ / ("shop" + std::to_string(run)), options);
    ASSERT_TRUE(shop_->ok()) << shop_->listening_line;
    devhost::Options().ftp_standard_port = static_cast<std::uint16_t>(shop_->ftp_port);
    settings_ = shoplink::testing::ThreeServerSets();
    SetText(settings_.HostFTP2, "127.0.0.1");
    SetText(settings_.UserFTP2, "user_ftp");
    SetText(settings_.PassFTP2, kPassword);
    SetText(settings_.DirFTP2, "cenniki/");
    settings_.PasywnyFTP2 = 1;
  }

  static void WriteDiscounts(const std::map<int, int>& discounts, const std::map<int, std::string>& unreadable = {}) {
    std::string ini = "[Sklep]\r\nProfil=12\r\n[SklepWWW]\r\n";
    for (const auto& [list, discount] : discounts) ini += Key(list) + "=" + std::to_string(discount) + "\r\n";
    for (const auto& [list, value] : unreadable) ini += Key(list) + "=" + value + "\r\n";
    WriteFile("EWIKLO.INI", ini);
  }
  static std::string Key(int list) { return list == 1 ? "RabatCennika" : "RabatCennika" + std::to_string(list); }
  static std::string ListFile(int list) { return "Cennik" + std::to_string(list) + ".xml"; }

  // What the user saw since `from`, as short lines.
  static std::vector<std::string> Outline(std::size_t from) {
    std::vector<std::string> lines;
    const auto& events = devhost::ui::Events();
    for (std::size_t i = from; i < events.size(); ++i) {
      const devhost::ui::UiEvent& e = events[i];
      if (e.kind == "status") {
        lines.push_back("open " + e.title + ": " + e.text);
      } else if (e.kind == "pause") {
        lines.push_back("pause " + std::to_string(e.number));
      } else if (e.kind == "close-status") {
        lines.push_back("close");
      } else if (e.kind == "message") {
        lines.push_back("message: " + e.text);
      } else if (e.kind == "message-box") {
        lines.push_back("box " + e.title + ": " + e.text);
      } else {
        lines.push_back(e.kind + " " + e.title + ": " + e.text);
      }
    }
    return lines;
  }

  // A sent list read back: its products as Items; fails when it does not parse
  // or does not fit its schema.
  static Items ParsedItems(const std::string& document, const std::string& name) {
    XmlElement root;
    std::string error;
    EXPECT_TRUE(ParseXml(document, &root, &error)) << name << ": " << error;
    EXPECT_TRUE(shoplink::testing::FitsItsSchema(document, name, &error)) << name << ": " << error;
    EXPECT_EQ(root.name, "katalog") << name;
    Items items;
    for (const XmlElement& product : root.children) {
      EXPECT_EQ(product.name, "produkt");
      EXPECT_EQ(product.AttributeNames(),
                (std::vector<std::string>{"id", "symbol", "indeks", "idmag", "nazwa", "cena", "cena2", "rabat", "vat",
                                          "dostepny", "grupa", "jm", "kategoria"}));
      items.push_back(product["id"] + " " + product["cena"] + " " + product["cena2"] + " " + product["rabat"] + " " +
                      product["dostepny"]);
    }
    return items;
  }

  // The shop's lists, in the same form.
  std::map<int, Items> ShopLists() const {
    e2e::JsonValue held;
    EXPECT_TRUE(e2e::ParseJson(shop_->Show(), &held));
    std::map<int, Items> lists;
    auto amount = [](double value) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", value);
      return std::string(text);
    };
    for (const e2e::JsonValue& item : held["price_list_items"].items) {
      lists[int(item["list"].number)].push_back(item["product"].text + " " + amount(item["price"].number) + " " +
                                                amount(item["price2"].number) + " " + amount(item["discount"].number) +
                                                " " + amount(item["stock"].number));
    }
    for (const e2e::JsonValue& file : held["files"].items) {
      EXPECT_EQ(file["check_result"].text, "ok") << file["name"].text;
    }
    return lists;
  }

  std::unique_ptr<e2e::ReferenceShop> shop_;
  std::uint16_t previous_port_ = 21;
  double previous_scale_ = 1;
};

TEST_F(PriceListEndToEnd, EdgeCases) {
  const ListCase cases[] = {
      {"discount 5 for list 1, 0 or missing for the others",
       {{1, 5}, {2, 0}},
       Fault::kNone,
       5,
       {{1,
         {"0000001 9.50 8.55 5.00 5.00", "0000002 19.00 17.10 5.00 1.00", "0000003 28.50 25.65 5.00 2.00",
          "0000004 40.00 36.00 0.00 3.00", "0000006 4.75 3.80 5.00 0.00"}}},
       {2, 3, 4, 5, 6, 7, 8, 9, 10},
       {},
       kListSent},
      {"D = 20: the names' caps",
       {{4, 20}},
       Fault::kNone,
       5,
       {{4, kTwenty}},
       {1, 2, 3, 5, 6, 7, 8, 9, 10},
       {},
       kListSent},
      {"D = 150: capped at 100",
       {{10, 150}},
       Fault::kNone,
       5,
       {{10,
         {"0000001 0.00 0.00 100.00 5.00", "0000002 19.00 17.10 5.00 1.00", "0000003 27.00 24.30 10.00 2.00",
          "0000004 40.00 36.00 0.00 3.00", "0000006 0.00 0.00 100.00 0.00"}}},
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {},
       kListSent},
      {"D negative: applied as it is",
       {{2, -10}},
       Fault::kNone,
       5,
       {{2,
         {"0000001 11.00 9.90 -10.00 5.00", "0000002 22.00 19.80 -10.00 1.00", "0000003 33.00 29.70 -10.00 2.00",
          "0000004 40.00 36.00 0.00 3.00", "0000006 5.50 4.40 -10.00 0.00"}}},
       {1, 3, 4, 5, 6, 7, 8, 9, 10},
       {},
       kListSent},
      {"discounts the host cannot read count as 0 and keep their lines",
       {{1, 20}},
       Fault::kNone,
       5,
       {{1, kTwenty}},
       {2, 3, 4, 5, 6, 7, 8, 9, 10},
       {},
       kListSent,
       {{2, "abc"}, {3, "70000"}, {4, ""}}},
      {"the upload of list 3 fails",
       {{1, 20}, {2, 20}, {3, 20}, {4, 20}, {5, 20}, {6, 20}, {7, 20}, {8, 20}, {9, 20}, {10, 20}},
       Fault::kUploadOfList3,
       15,
       {{1, kTwenty}, {2, kTwenty}},
       {},
       {3},
       {"open Uwaga: Otwieranie pliku cennika", "pause 200", "close", "message: Nieudane polaczenie z serwerem FTP"}},
      {"the connect fails",
       {{1, 20}},
       Fault::kConnect,
       0,
       {},
       {},
       {},
       {"open Komunikat: Otwarcie połączenia FTP", "pause 200", "close",
        "message: Nie udało się nawiązać połączenia z Internetem"}},
      {"list 2 cannot be created: its box closes before the message",
       {{1, 20}, {2, 20}},
       Fault::kCreateList2,
       0,
       {{1, kTwenty}},
       {},
       {2},
       {"open Uwaga: Otwieranie pliku cennika", "pause 200", "close", "box uwaga: Błąd otwarcia pliku"}},
      {"a full disk cuts list 2: it is not sent",
       {{1, 20}, {2, 20}, {3, 20}},
       Fault::kDiskFullInList2,
       0,
       {{1, kTwenty}},
       {},
       {2},
       {"open Uwaga: Otwieranie pliku cennika", "pause 200", "close",
        "message: Nie udało się zapisać całego pliku z danymi. Nic nie zostało wysłane do sklepu."}},
      {"no memory for the description buffer",
       {{1, 20}},
       Fault::kMemory,
       0,
       {},
       {},
       {},
       {"message: Brak pamięci na wykonanie operacji WyeksportujCennik"}},
  };
  int run = 0;
  std::size_t whole_list = 0;  // the bytes of a whole list for D = 20
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    StartShop(++run);
    for (int list = 1; list <= 10; ++list) fs::remove_all(ListFile(list));
    WriteDiscounts(c.discounts, c.unreadable);
    if (c.fault == Fault::kUploadOfList3) fs::create_directories(shop_->FtpHome() / "cenniki" / "Cennik3.xml");
    if (c.fault == Fault::kConnect) SetText(settings_.PassFTP2, "zle-haslo");
    if (c.fault == Fault::kCreateList2) fs::create_directories("Cennik2.xml");
    devhost::network::ClearNetworkEvents();
    const std::size_t from = devhost::ui::Events().size();

    std::optional<devhost::ScopedFailingAllocation> failing;
    if (c.fault == Fault::kMemory) failing.emplace(1);
    // Room for list 1 and half of list 2 (a whole list's size, measured on a
    // run before).
    std::optional<devhost::ScopedDiskSpace> disk;
    if (c.fault == Fault::kDiskFullInList2) {
      ASSERT_GT(whole_list, 0u);
      disk.emplace(static_cast<long long>(whole_list + whole_list / 2));
    }
    const int result = shoplink::catalog::WyeksportujCennik(settings_);
    failing.reset();
    disk.reset();
    EXPECT_EQ(result, c.result);

    const std::vector<std::string> outline = Outline(from);
    ASSERT_GE(outline.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(outline.end() - static_cast<long>(c.tail.size()), outline.end()), c.tail);
    EXPECT_EQ(
        std::count(outline.begin(), outline.end(), "close"),
        std::count_if(outline.begin(), outline.end(), [](const std::string& l) { return l.rfind("open ", 0) == 0; }));

    // What was sent arrived byte for byte, parses and holds the products.
    EXPECT_EQ(ShopLists(), c.sent);
    for (const auto& [list, items] : c.sent) {
      const std::string local = ReadFile(ListFile(list));
      EXPECT_EQ(ReadFile((shop_->FtpHome() / "cenniki" / ListFile(list)).string()), local) << list;
      EXPECT_EQ(ParsedItems(local, ListFile(list)), items) << list;
      EXPECT_TRUE(shoplink::testing::IsValidUtf8(local));
      if (items == kTwenty) whole_list = local.size();
    }
    // Lists without a discount hold the header only and are not sent; after a
    // failure the later lists are not produced.
    for (int list = 1; list <= 10; ++list) {
      const bool sent = c.sent.count(list) != 0;
      const bool header_only = c.header_only.count(list) != 0;
      if (header_only) {
        EXPECT_EQ(ReadFile(ListFile(list)), kHeader) << list;
      }
      if (!sent && !header_only && c.kept_local.count(list) == 0) {
        EXPECT_FALSE(Exists(ListFile(list))) << list;
      }
      if (!sent) {
        EXPECT_FALSE(fs::is_regular_file(shop_->FtpHome() / "cenniki" / ListFile(list))) << list;
      }
    }

    // Each produced list's key is in the INI file afterwards: a missing one as
    // 0, one the host cannot read as the user typed it.
    if (c.fault == Fault::kNone) {
      const std::string ini = ReadFile("EWIKLO.INI");
      for (int list = 1; list <= 10; ++list) {
        if (c.unreadable.count(list) != 0) {
          EXPECT_NE(ini.find("\r\n" + Key(list) + "=" + c.unreadable.at(list) + "\r\n"), std::string::npos) << ini;
          EXPECT_EQ(ini.find("\r\n" + Key(list) + "=", ini.find("\r\n" + Key(list) + "=") + 1), std::string::npos)
              << ini;
          continue;
        }
        std::int16_t value = -1;
        EXPECT_TRUE(shoplink::config::ReadIniNumber("EWIKLO.INI", 8, "SklepWWW", Key(list).c_str(), &value)) << list;
        EXPECT_EQ(value, c.discounts.count(list) ? c.discounts.at(list) : 0) << list;
      }
    }

    // One connection carried the lists, closed after a successful connect only.
    const auto& network = devhost::network::NetworkEvents();
    int connects = 0;
    int disconnects = 0;
    for (const auto& event : network) {
      connects += event.operation == "FtpConnect" && event.ok ? 1 : 0;
      disconnects += event.operation == "FtpDisconnect" ? 1 : 0;
    }
    EXPECT_EQ(disconnects, connects);
    if (connects == 1) {
      EXPECT_EQ(network.back().operation, "FtpDisconnect");
    }
    if (c.fault == Fault::kCreateList2) fs::remove_all("Cennik2.xml");
  }
}

// The boxes and pauses of a whole run, and only set 2's account used.
TEST_F(PriceListEndToEnd, ARunShowsItsBoxesListByList) {
  StartShop(1);
  WriteDiscounts({{1, 20}});
  const std::size_t from = devhost::ui::Events().size();
  EXPECT_EQ(shoplink::catalog::WyeksportujCennik(settings_), 5);
  std::vector<std::string> expected = {"open Komunikat: Otwarcie połączenia FTP", "pause 200", "close",
                                       "open Komunikat: Wyslanie pliku cennika",  "pause 200", "close"};
  for (int list = 1; list <= 10; ++list) expected.insert(expected.end(), kListSent.begin(), kListSent.end());
  EXPECT_EQ(Outline(from), expected);
  // The images the collector may find are not uploaded; nothing else arrived.
  e2e::JsonValue held;
  ASSERT_TRUE(e2e::ParseJson(shop_->Show(), &held));
  ASSERT_EQ(held["files"].items.size(), 1u);
  EXPECT_EQ(held["files"].items[0]["directory"].text, "/cenniki");
  EXPECT_EQ(held["files"].items[0]["name"].text, "Cennik1.xml");
  EXPECT_EQ(held["price_lists"].items.size(), 1u);
}

}  // namespace
