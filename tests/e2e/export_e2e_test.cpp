// The export action end to end: the devhost command runs the menu item
// "Eksport danych na WWW" of the real plug-in module on a demo installation
// that points at the reference shop. The tests read what the user saw (the
// transcript), the documents written (with expat), the image report and what
// the shop received and holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "menu_session.h"

namespace {

namespace fs = std::filesystem;
namespace e2e = shoplink::e2e;
using e2e::ActionCalls;
using e2e::ExpectBoxesClosed;
using e2e::ExpectedProducts;
using e2e::Has;
using e2e::Outline;
using e2e::ParseDocument;
using e2e::ReadFile;
using e2e::Sorted;
using e2e::UiCall;
using e2e::WriteFile;
using shoplink::testing::XmlElement;

std::vector<std::string> SectionNames(const XmlElement& root) {
  std::vector<std::string> names;
  for (const XmlElement& section : root.children) names.push_back(section.name);
  return names;
}

const XmlElement* Section(const XmlElement& root, const std::string& name) {
  for (const XmlElement& section : root.children) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

std::vector<std::string> DocumentProducts(const XmlElement& root) {
  std::vector<std::string> ids;
  if (const XmlElement* products = Section(root, "produkty")) {
    for (const XmlElement& product : products->children) ids.push_back(product["id"]);
  }
  return ids;
}

class ExportEndToEnd : public e2e::MenuEndToEnd {
 protected:
  // Runs hot key E in the menu and returns the action's user-interface calls.
  std::vector<UiCall> Export(std::vector<std::string> options = {}, int ftp_standard_port = 0) {
    return RunMenu("E", std::move(options), ftp_standard_port);
  }
  // Runs hot key E; see RunMenuCommand.
  e2e::CommandResult RunExport(std::vector<std::string> options = {}, int ftp_standard_port = 0) {
    return RunMenuCommand("E", std::move(options), ftp_standard_port);
  }

  static std::vector<std::string> ShopProducts(const e2e::ReferenceShop& shop) {
    std::vector<std::string> ids;
    const e2e::JsonValue holds = Holds(shop);
    for (const e2e::JsonValue& product : holds["products"].items) ids.push_back(product["id"].text);
    return Sorted(ids);
  }
  // Names of the files that arrived in the shop's image directory.
  static std::set<std::string> ShopImages(const e2e::ReferenceShop& shop) {
    std::set<std::string> names;
    const e2e::JsonValue holds = Holds(shop);
    for (const e2e::JsonValue& file : holds["files"].items) {
      if (file["kind"].text == "image") names.insert(file["name"].text);
    }
    return names;
  }
  // The additional field value `from` becomes `to` in the store.
  void ReplaceInExtraFields(const std::string& from, const std::string& to) {
    const fs::path file = root_ / "store" / "extra_fields.txt";
    std::string text = ReadFile(file);
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), to);
    WriteFile(file, text);
  }
};

TEST_F(ExportEndToEnd, StandardProfileSendsWarehouseZeroWithStockAndShowsTheAnswer) {
  Configure(0);
  const std::vector<std::string> outline = Outline(Export({"--answer", "yes"}));
  const std::vector<std::string> expected = {
      "open Uwaga: Otwieranie pliku data.xml",
      "pause 200",
      "close",
      "open Uwaga: Eksport grup towarowych",
      "pause 200",
      "close",
      "open Uwaga: Eksport kategorii",
      "pause 200",
      "close",
      "open Uwaga: Eksport towarow",
      "pause 200",
      "close",
      "open Komunikat: Otwarcie połączenia FTP",
      "pause 200",
      "close",
      "open Komunikat: Wysylanie pliku z towarami",
      "pause 200",
      "close",
      "open Uwaga: Pobieranie odpowiedzi z serwera",
      "pause 1000",
      "close",
      "open Uwaga: Konwersja pliku z UTF-8",
      "pause 1000",
      "close",
      "open Uwaga: Pokazanie pliku odpowiedzi impre.txt",
      "pause 1000",
      "view impre.txt",
      "close",
      "question Pytanie: Czy wyslac obrazki?",
      // No photos for this profile: the list is empty, and so is the report.
      "open Uwaga: Eksport obrazkow",
      "close",
  };
  EXPECT_EQ(outline, expected) << output_;

  const XmlElement document = ParseDocument(root_ / "data.xml");
  EXPECT_EQ(SectionNames(document), (std::vector<std::string>{"GrupyTowarowe", "Kategorie", "produkty"}));
  const std::vector<std::string> expected_products = ExpectedProducts(root_, {{0, false}});
  ASSERT_FALSE(expected_products.empty());
  EXPECT_EQ(DocumentProducts(document), expected_products);
  EXPECT_EQ(ShopProducts(*shop_), Sorted(expected_products));
  EXPECT_EQ(ReadFile(shop_->FtpHome() / "path_ftp" / "data.xml"), ReadFile(root_ / "data.xml"));
  // The answer was shown, then deleted; there was no image to report.
  EXPECT_NE(output_.find("OK Zaimportowano: 6 grup, 9 kategorii"), std::string::npos) << output_;
  EXPECT_FALSE(fs::exists(root_ / "impre.txt"));
  EXPECT_FALSE(fs::exists(root_ / "raport.txt"));
}

TEST_F(ExportEndToEnd, AnEmptyStoreGivesTheMinimalDocument) {
  for (const auto& entry : fs::directory_iterator(root_ / "store")) {
    if (entry.is_regular_file()) WriteFile(entry.path(), "");
  }
  Configure(0);
  Export({"--answer", "yes"});
  EXPECT_EQ(ReadFile(root_ / "data.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<katalog>\n<GrupyTowarowe>\n"
            "<GrupaGlowna id=\"0\" nazwa=\"Brak grupy\"></GrupaGlowna>\n</GrupyTowarowe>\n"
            "<Kategorie>\n</Kategorie>\n<produkty>\n</produkty>\n</katalog>\n");
  ParseDocument(root_ / "data.xml");
  EXPECT_TRUE(ShopProducts(*shop_).empty());
  EXPECT_EQ(Count(*shop_, "imports"), 1u);
}

TEST_F(ExportEndToEnd, ProfileOneSendsSubstitutesAndCustomersWithoutProducts) {
  Configure(1);
  const std::vector<std::string> outline = Outline(Export({"--answer", "yes"}));
  EXPECT_TRUE(Has(outline, "open Uwaga: Eksport zamienników"));
  EXPECT_TRUE(Has(outline, "open Uwaga: Eksport kontrahentów"));
  // The substitutes' box pauses, the customers' box does not.
  const auto customers = std::find(outline.begin(), outline.end(), "open Uwaga: Eksport kontrahentów");
  ASSERT_NE(customers, outline.end());
  EXPECT_EQ(*(customers + 1), "close");

  const XmlElement document = ParseDocument(root_ / "data.xml");
  EXPECT_EQ(SectionNames(document),
            (std::vector<std::string>{"GrupyTowarowe", "Kategorie", "Zamienniki", "Kontrahenci", "produkty"}));
  EXPECT_TRUE(DocumentProducts(document).empty());
  const XmlElement* substitutes = Section(document, "Zamienniki");
  const XmlElement* customers_section = Section(document, "Kontrahenci");
  ASSERT_TRUE(substitutes && customers_section);
  EXPECT_FALSE(substitutes->children.empty());
  EXPECT_FALSE(customers_section->children.empty());
  EXPECT_EQ(Count(*shop_, "substitutes"), substitutes->children.size());
  std::set<std::string> customer_ids;
  for (const XmlElement& customer : customers_section->children) customer_ids.insert(customer["id"]);
  EXPECT_EQ(Count(*shop_, "customers"), customer_ids.size());
  EXPECT_TRUE(ShopProducts(*shop_).empty());
}

TEST_F(ExportEndToEnd, ProfileFiftyFiveWritesADocumentForEachShop) {
  second_shop_ = StartShop(folder_ / "shop2");
  ASSERT_TRUE(second_shop_);
  Configure(55, {{"SerwerWWW2", "127.0.0.1:" + std::to_string(second_shop_->http_port)}});
  const std::vector<std::string> outline = Outline(Export({"--default-answer", "yes"}, second_shop_->ftp_port));
  EXPECT_EQ(std::count(outline.begin(), outline.end(), "open Uwaga: Otwieranie pliku data.xml"), 2);
  EXPECT_EQ(std::count(outline.begin(), outline.end(), "question Pytanie: Czy wyslac obrazki?"), 2);
  // Server set 1 got warehouse 1, server set 2 warehouse 0, both with the
  // products without stock.
  const std::vector<std::string> first = ExpectedProducts(root_, {{1, true}});
  const std::vector<std::string> second = ExpectedProducts(root_, {{0, true}});
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(ShopProducts(*shop_), Sorted(first));
  EXPECT_EQ(ShopProducts(*second_shop_), Sorted(second));
  EXPECT_EQ(DocumentProducts(ParseDocument(shop_->FtpHome() / "path_ftp" / "data.xml")), first);
  EXPECT_EQ(DocumentProducts(ParseDocument(second_shop_->FtpHome() / "path_ftp" / "data.xml")), second);
}

TEST_F(ExportEndToEnd, ProfileSixtyEightExportsItsWarehousesInItsOrder) {
  // Products in warehouses of profile 68's list, added in ascending order.
  std::string warehouses = ReadFile(root_ / "store" / "warehouses.txt");
  std::string products = ReadFile(root_ / "store" / "products.txt");
  for (int warehouse : {2, 4, 7, 14, 15, 21}) {
    warehouses +=
        "\n[warehouse]\nnumber = " + std::to_string(warehouse) + "\nname = Magazyn " + std::to_string(warehouse) + "\n";
    products += "\n[product]\nwarehouse = " + std::to_string(warehouse) + "\nnumber = 7\nsymbol = M" +
                std::to_string(warehouse) + "\nname = Towar magazynu " + std::to_string(warehouse) + "\nstock = 0\n";
  }
  WriteFile(root_ / "store" / "warehouses.txt", warehouses);
  WriteFile(root_ / "store" / "products.txt", products);
  Configure(68);
  Export({"--default-answer", "yes"});
  const std::vector<std::string> expected = ExpectedProducts(root_, {{21, true},
                                                                     {20, true},
                                                                     {18, true},
                                                                     {10, true},
                                                                     {7, true},
                                                                     {6, true},
                                                                     {5, true},
                                                                     {4, true},
                                                                     {2, true},
                                                                     {14, true},
                                                                     {15, true}});
  EXPECT_EQ(DocumentProducts(ParseDocument(root_ / "data.xml")),
            (std::vector<std::string>{"2100007", "0700007", "0400007", "0200007", "1400007", "1500007"}));
  EXPECT_EQ(DocumentProducts(ParseDocument(root_ / "data.xml")), expected);
  // Sent to server set 1 and again to set 2 (here the same shop).
  EXPECT_EQ(Count(*shop_, "imports"), 2u);
  EXPECT_EQ(ShopProducts(*shop_), Sorted(expected));
}

TEST_F(ExportEndToEnd, ProfileTwelveSendsTheCatalogueThenItsPriceLists) {
  RestartShop({"--price-list-dir", "cenniki/"});
  Configure(12, {{"DirFTP2", "cenniki/"}, {"RabatCennika", "10"}, {"RabatCennika3", "25"}});
  const std::vector<std::string> outline = Outline(Export({"--default-answer", "yes"}));
  // The catalogue's send has ended (its connection closed) before the lists'
  // connection opens.
  const auto answer = std::find(outline.begin(), outline.end(), "view impre.txt");
  const auto lists = std::find(outline.begin(), outline.end(), "open Komunikat: Wyslanie pliku cennika");
  ASSERT_NE(answer, outline.end()) << output_;
  ASSERT_NE(lists, outline.end()) << output_;
  EXPECT_LT(answer, lists);
  EXPECT_EQ(std::count(outline.begin(), outline.end(), "open Uwaga: Otwieranie pliku cennika"), 10);

  // The catalogue first, then lists 1 and 3 into server set 2's directory;
  // each arrived as written and was accepted by the shop's parser.
  const e2e::JsonValue held = Holds(*shop_);
  std::vector<std::string> arrived;
  for (const e2e::JsonValue& file : held["files"].items) {
    if (file["kind"].text != "document") continue;
    arrived.push_back(file["directory"].text + "/" + file["name"].text);
    EXPECT_EQ(file["check_result"].text, "ok") << file["name"].text;
  }
  EXPECT_EQ(arrived, (std::vector<std::string>{"/path_ftp/data.xml", "/cenniki/Cennik1.xml", "/cenniki/Cennik3.xml"}));
  EXPECT_EQ(Count(*shop_, "imports"), 1u);

  // Every product of warehouse 0 with a number and without the web flag, stock
  // or not, on each list sent.
  const std::vector<std::string> expected = ExpectedProducts(root_, {{0, true}});
  ASSERT_FALSE(expected.empty());
  for (const char* name : {"Cennik1.xml", "Cennik3.xml"}) {
    SCOPED_TRACE(name);
    const XmlElement list = ParseDocument(root_ / name);
    std::vector<std::string> ids;
    for (const XmlElement& product : list.children) ids.push_back(product["id"]);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(ReadFile(shop_->FtpHome() / "cenniki" / name), ReadFile(root_ / name));
  }
  std::map<int, int> held_lists;
  for (const e2e::JsonValue& list : held["price_lists"].items) {
    held_lists[int(list["number"].number)] = int(list["products"].number);
  }
  EXPECT_EQ(held_lists, (std::map<int, int>{{1, int(expected.size())}, {3, int(expected.size())}}));
  for (int list : {2, 4, 5, 6, 7, 8, 9, 10}) {
    EXPECT_EQ(ReadFile(root_ / ("Cennik" + std::to_string(list) + ".xml")),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<katalog>\n")
        << list;
  }
  // The missing discount keys were written back as 0.
  const std::string ini = ReadFile(root_ / "EWIKLO.INI");
  for (int list : {2, 4, 5, 6, 7, 8, 9, 10}) {
    EXPECT_NE(ini.find("RabatCennika" + std::to_string(list) + "=0"), std::string::npos) << list;
  }
}

TEST_F(ExportEndToEnd, AProfileThatKeepsTheDocumentLocalSendsNothing) {
  Configure(113);
  const std::vector<std::string> outline = Outline(Export());
  EXPECT_EQ(outline.back(), "box Uwaga: Dane zostały zapisane w pliku data.xml");
  EXPECT_FALSE(Has(outline, "open Komunikat: Otwarcie połączenia FTP"));
  EXPECT_EQ(DocumentProducts(ParseDocument(root_ / "data.xml")), ExpectedProducts(root_, {{0, true}}));
  EXPECT_EQ(Count(*shop_, "ftp_logins"), 0u);
  EXPECT_EQ(Count(*shop_, "requests"), 0u);
}

TEST_F(ExportEndToEnd, ProfileTwoTwentyEightUploadsWithCurl) {
  Configure(228, {{"HostFTP", "127.0.0.1:" + std::to_string(shop_->ftp_port)}, {"DirFTP", "/path_ftp"}});
  const std::vector<std::string> outline = Outline(Export({"--answer", "yes"}));
  // No connection of the host's own: neither its boxes nor its directory.
  EXPECT_FALSE(Has(outline, "open Komunikat: Otwarcie połączenia FTP"));
  EXPECT_TRUE(Has(outline, "view impre.txt"));
  EXPECT_TRUE(Has(outline, "message: Wysylanie obrazkow na serwer nieudane"));
  EXPECT_EQ(ReadFile(shop_->FtpHome() / "path_ftp" / "data.xml"), ReadFile(root_ / "data.xml"));
  EXPECT_EQ(ShopProducts(*shop_), Sorted(ExpectedProducts(root_, {{0, true}})));
  EXPECT_FALSE(fs::exists(root_ / "curl.log"));
}

TEST_F(ExportEndToEnd, ADocumentThatCannotBeCreatedClosesItsBoxBeforeTheMessage) {
  fs::create_directories(root_ / "data.xml");  // in the way of the file
  Configure(0);
  EXPECT_EQ(Outline(Export()), (std::vector<std::string>{"open Uwaga: Otwieranie pliku data.xml", "pause 200", "close",
                                                         "box uwaga: Błąd otwarcia pliku"}));
  EXPECT_EQ(Count(*shop_, "ftp_logins"), 0u);
}

TEST_F(ExportEndToEnd, AFailedConnectEndsTheSendBeforeTheScript) {
  Configure(0, {{"PassFTP", "zle-haslo"}});
  const std::vector<std::string> outline = Outline(Export({"--answer", "yes"}));
  const std::vector<std::string> tail(outline.end() - 3, outline.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"open Komunikat: Otwarcie połączenia FTP", "pause 200", "close"}));
  EXPECT_EQ(Count(*shop_, "requests"), 0u);
  ParseDocument(root_ / "data.xml");
}

TEST_F(ExportEndToEnd, AFailedUploadEndsTheSendExceptForProfileFortyTwo) {
  struct UploadCase {
    int profile;
    bool script_called;
  };
  for (const UploadCase& c : {UploadCase{0, false}, UploadCase{42, true}}) {
    SCOPED_TRACE("profile " + std::to_string(c.profile));
    // A directory where the document should land: the server refuses it.
    fs::create_directories(shop_->FtpHome() / "path_ftp" / "data.xml");
    const std::size_t requests = Count(*shop_, "requests");
    Configure(c.profile);
    const std::vector<std::string> outline = Outline(Export({"--default-answer", "yes"}));
    EXPECT_EQ(Has(outline, "message: Nieudane polaczenie z serwerem FTP"), !c.script_called);
    EXPECT_EQ(Has(outline, "open Uwaga: Pobieranie odpowiedzi z serwera"), c.script_called);
    EXPECT_EQ(Has(outline, "question Pytanie: Czy wyslac obrazki?"), c.script_called);
    EXPECT_EQ(Count(*shop_, "requests"), requests + (c.script_called ? 1 : 0));
    ParseDocument(root_ / "data.xml");
    ASSERT_EQ(e2e::RunCommand({DEVHOST_PATH, "create-demo", root_.string()}).exit_code, 0);
  }
}

TEST_F(ExportEndToEnd, NoAnswerFromTheScriptStillOffersTheImages) {
  RestartShop({"--answer-status", "/import.php=500"});
  Configure(0);
  const std::vector<std::string> outline = Outline(Export({"--answer", "yes"}));
  const auto fetching = std::find(outline.begin(), outline.end(), "open Uwaga: Pobieranie odpowiedzi z serwera");
  ASSERT_NE(fetching, outline.end());
  EXPECT_EQ(
      std::vector<std::string>(fetching, outline.end()),
      (std::vector<std::string>{"open Uwaga: Pobieranie odpowiedzi z serwera", "pause 1000", "close",
                                "question Pytanie: Czy wyslac obrazki?", "open Uwaga: Eksport obrazkow", "close"}));
  EXPECT_FALSE(fs::exists(root_ / "impre.txt"));
}

// Profile 7 takes the photos of warehouse 0 from the additional field "foto".
TEST_F(ExportEndToEnd, AFailedChangeToTheImageDirectorySendsNoImage) {
  Configure(7, {{"imgDir", "nie_ma_takiego_katalogu/"}});
  const std::vector<std::string> outline = Outline(Export({"--answer", "yes"}));
  const auto images = std::find(outline.begin(), outline.end(), "open Uwaga: Eksport obrazkow");
  ASSERT_NE(images, outline.end());
  EXPECT_EQ(std::vector<std::string>(images, outline.end()),
            (std::vector<std::string>{"open Uwaga: Eksport obrazkow", "message: Wysylanie obrazkow na serwer nieudane",
                                      "close"}));
  EXPECT_TRUE(ShopImages(*shop_).empty());
  EXPECT_FALSE(fs::exists(root_ / "raport.txt"));
}

TEST_F(ExportEndToEnd, ImagesAreReportedAndNamesWithForbiddenCharactersAreMarked) {
  // A space, and a Polish letter (Mazovia 0x92 in the host's file name).
  ReplaceInExtraFields("obrazki/kawa-arabica.jpg", "obrazki/kawa arabica.jpg");
  ReplaceInExtraFields("obrazki/mlynek.jpg", "obrazki/młynek.jpg");
  fs::copy_file(root_ / "obrazki" / "kawa-arabica.jpg", root_ / "obrazki" / "kawa arabica.jpg");
  fs::copy_file(root_ / "obrazki" / "mlynek.jpg", root_ / "obrazki" / "m\x92ynek.jpg");
  Configure(7);
  const std::vector<UiCall> calls = Export({"--answer", "yes"});
  const std::vector<std::string> outline = Outline(calls);
  EXPECT_TRUE(Has(outline, "view raport.txt"));
  const auto report = std::find_if(calls.begin(), calls.end(), [](const UiCall& c) { return c.title == "raport.txt"; });
  ASSERT_NE(report, calls.end());
  // One line per image: path, the name's marker, the outcome. The space
  // reaches the server; the letter's byte may or may not.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < report->text.size()) {
    std::size_t end = report->text.find('\n', start);
    if (end == std::string::npos) end = report->text.size();
    std::string line = report->text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 2u) << report->text;
  EXPECT_EQ(lines[0], "obrazki/kawa arabica.jpg\tBłąd nazwy\tOK");
  EXPECT_TRUE(lines[1] == "obrazki/młynek.jpg\tBłąd nazwy\tOK" ||
              lines[1] == "obrazki/młynek.jpg\tBłąd nazwy\tBłąd wysyłki")
      << lines[1];
  EXPECT_TRUE(ShopImages(*shop_).count("kawa arabica.jpg")) << output_;
  // The report is in host text and grows by each run's lines.
  const std::string first_run = ReadFile(root_ / "raport.txt");
  EXPECT_NE(first_run.find("obrazki/kawa arabica.jpg\tB\x92\x86"
                           "d nazwy\tOK"),
            std::string::npos);
  Export({"--answer", "yes"});
  EXPECT_EQ(ReadFile(root_ / "raport.txt").substr(0, first_run.size()), first_run);
  EXPECT_GT(ReadFile(root_ / "raport.txt").size(), first_run.size());
}

// An image path that names a FIFO (or anything else that is not a regular
// file) fails that image alone; the export does not wait for a writer.
TEST_F(ExportEndToEnd, AnImageThatIsNoRegularFileFailsWithItsReportLine) {
  fs::remove(root_ / "obrazki" / "mlynek.jpg");
  ASSERT_EQ(mkfifo((root_ / "obrazki" / "mlynek.jpg").c_str(), 0600), 0);
  Configure(7);
  const std::vector<UiCall> calls = Export({"--answer", "yes"});
  const auto report = std::find_if(calls.begin(), calls.end(), [](const UiCall& c) { return c.title == "raport.txt"; });
  ASSERT_NE(report, calls.end()) << output_;
  EXPECT_NE(report->text.find("obrazki/kawa-arabica.jpg\tBłąd nazwy\tOK"), std::string::npos) << report->text;
  EXPECT_NE(report->text.find("obrazki/mlynek.jpg\tBłąd wysyłki"), std::string::npos) << report->text;
  EXPECT_EQ(ShopImages(*shop_), std::set<std::string>{"kawa-arabica.jpg"});
}

// Each file of the installation that the export reads or writes, made a
// directory: the host takes it for a file it cannot read, and the export
// runs to its end as it does without the file.
TEST_F(ExportEndToEnd, AFileThatIsADirectoryDoesNotStopTheHost) {
  for (const char* file : {"EWIKLO.INI", "local/sklepObr.ini", "local/EWIKLOLOCAL.INI", "raport.txt", "impre.txt"}) {
    SCOPED_TRACE(file);
    fs::remove_all(root_);
    ASSERT_EQ(e2e::RunCommand({DEVHOST_PATH, "create-demo", root_.string()}).exit_code, 0);
    Configure(7);
    fs::remove_all(root_ / file);
    fs::create_directories(root_ / file);
    Export({"--answer", "yes"});
    EXPECT_TRUE(fs::is_directory(root_ / file));
    EXPECT_EQ(output_.find("devhost: operation "), std::string::npos) << "an operation had to be caught: " << output_;
  }
}

TEST_F(ExportEndToEnd, TheSilentFlagSendsTheImagesWithoutAskingOrShowing) {
  Configure(7);
  const std::vector<std::string> outline = Outline(Export({"--silent"}));
  EXPECT_FALSE(Has(outline, "question Pytanie: Czy wyslac obrazki?"));
  EXPECT_FALSE(Has(outline, "view impre.txt"));
  EXPECT_FALSE(Has(outline, "view raport.txt"));
  EXPECT_TRUE(Has(outline, "open Uwaga: Eksport obrazkow"));
  EXPECT_EQ(ShopImages(*shop_), (std::set<std::string>{"kawa-arabica.jpg", "mlynek.jpg"}));
  EXPECT_FALSE(fs::exists(root_ / "raport.txt"));
  EXPECT_FALSE(fs::exists(root_ / "impre.txt"));
  EXPECT_EQ(ShopProducts(*shop_), Sorted(ExpectedProducts(root_, {{0, true}})));
}

TEST_F(ExportEndToEnd, AnsweringNoLeavesTheImagesOut) {
  Configure(7);
  const std::vector<UiCall> calls = Export({"--answer", "no"});
  const auto question = std::find_if(calls.begin(), calls.end(), [](const UiCall& c) { return c.kind == "question"; });
  ASSERT_NE(question, calls.end());
  EXPECT_EQ(question->style, 5);
  EXPECT_EQ(question + 1, calls.end()) << "nothing follows the question";
  EXPECT_TRUE(ShopImages(*shop_).empty());
  EXPECT_FALSE(fs::exists(root_ / "raport.txt"));
}

TEST_F(ExportEndToEnd, ProfileTwentyEightSendsTheProductsFileToTheSecondAccount) {
  Configure(28, {{"DirFTP2", "path_ftp2/"}});
  fs::create_directories(shop_->FtpHome() / "path_ftp2");
  const std::vector<std::string> outline = Outline(Export());
  EXPECT_EQ(outline.front(), "open Uwaga: Otwieranie pliku towary.xml");
  EXPECT_TRUE(Has(outline, "open Komunikat: Wyslanie pliku z towarami"));
  const XmlElement document = ParseDocument(root_ / "towary.xml");
  EXPECT_EQ(SectionNames(document), std::vector<std::string>{"produkty"});
  EXPECT_EQ(ReadFile(shop_->FtpHome() / "path_ftp2" / "towary.xml"), ReadFile(root_ / "towary.xml"));
  EXPECT_FALSE(fs::exists(root_ / "data.xml"));
  EXPECT_EQ(Count(*shop_, "requests"), 0u);
}

TEST_F(ExportEndToEnd, OptionalSectionsComeInTheirPlaceWithTheirBoxes) {
  struct SectionCase {
    int profile;
    std::vector<std::string> sections;
    std::vector<std::string> boxes;  // the outline from the section's box on
  };
  const SectionCase cases[] = {
      {8,
       {"GrupyTowarowe", "Kategorie", "Rozmiarowka", "produkty"},
       {"open Uwaga: Eksport rozmiarowki", "pause 200", "close", "open Uwaga: Eksport towarow", "pause 200", "close"}},
      // The promotions are written inside the products' box, which stays
      // open until the document is closed.
      {44,
       {"GrupyTowarowe", "Kategorie", "produkty", "CennikiPromocyjne"},
       {"open Uwaga: Eksport towarow", "pause 200", "open Uwaga: Eksport cennika promocyjnego", "close", "close",
        "open Komunikat: Otwarcie połączenia FTP"}},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile));
    ASSERT_EQ(e2e::RunCommand({DEVHOST_PATH, "create-demo", root_.string()}).exit_code, 0);
    Configure(c.profile);
    const std::vector<std::string> outline = Outline(Export({"--default-answer", "yes"}));
    const XmlElement document = ParseDocument(root_ / "data.xml");
    EXPECT_EQ(SectionNames(document), c.sections);
    const auto first = std::find(outline.begin(), outline.end(), c.boxes.front());
    ASSERT_NE(first, outline.end());
    ASSERT_GE(outline.end() - first, static_cast<long>(c.boxes.size()));
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(c.boxes.size())), c.boxes);
    EXPECT_EQ(Count(*shop_, "imports"), 1u) << output_;
    ASSERT_TRUE(RestartShopEmpty());
  }
}

}  // namespace

// A full disk while the document is written: whatever part of it reached the
// disk, nothing is uploaded, no script is called, the boxes are closed and
// the user is told once, after the last box.
TEST_F(ExportEndToEnd, ADocumentCutByAFullDiskIsNotSent) {
  Configure(0);
  Export({"--default-answer", "no"});
  const std::size_t full_size = fs::file_size(root_ / "data.xml");
  ASSERT_TRUE(RestartShopEmpty());
  struct DiskCase {
    int profile;
    const char* document;
    std::size_t space;  // bytes the disk takes
  };
  const DiskCase cases[] = {
      {0, "data.xml", 0},
      {0, "data.xml", 100},
      {0, "data.xml", full_size - 1},  // only the last line end is missing
      {28, "towary.xml", 100},
  };
  for (const DiskCase& c : cases) {
    SCOPED_TRACE(std::string(c.document) + " on " + std::to_string(c.space) + " bytes");
    Configure(c.profile);
    const std::vector<std::string> outline =
        Outline(Export({"--disk-full-after", std::to_string(c.space), "--default-answer", "yes"}));
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline.back(),
              "message: Nie udało się zapisać całego pliku z danymi. Nic nie zostało wysłane do sklepu.");
    EXPECT_EQ(
        std::count_if(outline.begin(), outline.end(), [](const std::string& l) { return l.rfind("message", 0) == 0; }),
        1);
    EXPECT_FALSE(Has(outline, "open Komunikat: Otwarcie połączenia FTP"));
    EXPECT_EQ(fs::file_size(root_ / c.document), c.space);
    EXPECT_EQ(Count(*shop_, "ftp_logins"), 0u);
    EXPECT_EQ(Count(*shop_, "requests"), 0u);
    ASSERT_EQ(e2e::RunCommand({DEVHOST_PATH, "create-demo", root_.string()}).exit_code, 0);
  }
}

// A full disk after the document: the shop's answer cannot be converted, so
// it is shown as it came instead of as an empty file.
TEST_F(ExportEndToEnd, AnAnswerThatCannotBeConvertedIsShownAsItCame) {
  RestartShop({"--answer", "/import.php=ERR brak miejsca w bazie sklepu"});
  Configure(0);
  Export({"--default-answer", "no"});
  const std::size_t document_size = fs::file_size(root_ / "data.xml");
  const std::vector<std::string> outline =
      Outline(Export({"--disk-full-after", std::to_string(document_size + 2), "--default-answer", "no"}));
  EXPECT_TRUE(Has(outline, "open Uwaga: Konwersja pliku z UTF-8"));
  EXPECT_TRUE(Has(outline, "view impre.txt"));
  EXPECT_EQ(fs::file_size(root_ / "data.xml"), document_size);
  EXPECT_NE(output_.find("ERR brak miejsca w bazie sklepu"), std::string::npos) << output_;
  EXPECT_FALSE(fs::exists(root_ / "Temp.$$$"));
}

// --- A real full disk, where the machine lets a test mount one -----------------
//
// The working file lives on a 4 KiB tmpfs (a symbolic link from the
// installation folder), mounted in a mount namespace of the devhost run, so
// the host's own writes and closes fail as the C runtime reports them. Skipped
// where mounting is not allowed; the --disk-full-after cases above cover the
// same paths everywhere.

constexpr const char* kUnshare = "/usr/bin/unshare";
// $1 the mount point, $2 a file that fills the file system (or ""), then the
// command.
constexpr const char* kMountSmallDisk =
    "set -e; mount -t tmpfs -o size=4k shoplink-full \"$1\"; "
    "if [ -n \"$2\" ]; then head -c 4096 /dev/zero > \"$1/$2\"; fi; shift 2; exec \"$@\"";

class SmallDisk : public ExportEndToEnd {
 protected:
  void SetUp() override {
    ExportEndToEnd::SetUp();
    disk_ = folder_ / "small";
    fs::create_directories(disk_);
    const e2e::CommandResult probe =
        e2e::RunCommand({kUnshare, "-rm", "sh", "-c", kMountSmallDisk, "sh", disk_.string(), "", "true"});
    if (probe.exit_code != 0) GTEST_SKIP() << "this machine does not let a test mount a tmpfs";
  }
  // The export with `name` in the working directory on the small disk,
  // filled first when `fill` is set.
  std::vector<UiCall> ExportOnSmallDisk(const std::string& name, bool fill) {
    fs::create_symlink(disk_ / name, root_ / name);
    launcher_ = {kUnshare, "-rm", "sh", "-c", kMountSmallDisk, "sh", disk_.string(), fill ? "filler" : ""};
    std::vector<UiCall> calls = Export({"--default-answer", "no"});
    launcher_.clear();
    return calls;
  }
  fs::path disk_;
};

TEST_F(SmallDisk, ADocumentLargerThanTheDiskIsNotSent) {
  Configure(0);
  Export({"--default-answer", "no"});
  ASSERT_GT(fs::file_size(root_ / "data.xml"), 4096u) << "the document must not fit the small disk";
  fs::remove(root_ / "data.xml");
  ASSERT_TRUE(RestartShopEmpty());
  Configure(0);
  const std::vector<std::string> outline = Outline(ExportOnSmallDisk("data.xml", false));
  ASSERT_FALSE(outline.empty());
  EXPECT_EQ(outline.back(), "message: Nie udało się zapisać całego pliku z danymi. Nic nie zostało wysłane do sklepu.");
  EXPECT_EQ(Count(*shop_, "ftp_logins"), 0u);
  EXPECT_EQ(Count(*shop_, "requests"), 0u);
}

TEST_F(SmallDisk, AnAnswerThatCannotBeConvertedIsShownAsItCame) {
  RestartShop({"--answer", "/import.php=ERR brak miejsca w bazie sklepu"});
  Configure(0);
  const std::vector<std::string> outline = Outline(ExportOnSmallDisk("Temp.$$$", true));
  EXPECT_TRUE(Has(outline, "view impre.txt"));
  EXPECT_NE(output_.find("ERR brak miejsca w bazie sklepu"), std::string::npos) << output_;
  EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "Temp.$$$")));
}

// --- One host allocation failing, for every allocation of an export --------------
//
// Each run fails one allocation of the whole process (attach, export,
// detach). Whatever fails, the run ends normally or through the host's
// FatalError, with no sanitizer report, no box left open, nothing left
// allocated or open, and the shop receives either nothing or the full
// document, byte for byte; the import script is called only after a full
// document arrived. The default run tries a sample of the allocations spread
// over the export; SHOPLINK_ALLOCATION_LOOP=full tries every one
// (docs/testing.md).

// The allocations to fail among 1..total: all of them in the full loop,
// otherwise the first few (attach, the document's first pieces), a spread
// over the run and the last few (the answer's conversion, the detach).
std::vector<long> AllocationsToFail(long total) {
  std::vector<long> chosen;
  const char* loop = std::getenv("SHOPLINK_ALLOCATION_LOOP");
  if (loop != nullptr && std::string(loop) == "full") {
    for (long n = 1; n <= total; ++n) chosen.push_back(n);
    return chosen;
  }
  constexpr long kEnds = 6;
  constexpr long kSpread = 14;
  for (long n = 1; n <= std::min(kEnds, total); ++n) chosen.push_back(n);
  for (long k = 1; k < kSpread; ++k) chosen.push_back(kEnds + k * (total - 2 * kEnds) / kSpread);
  for (long n = std::max(1L, total - kEnds + 1); n <= total; ++n) chosen.push_back(n);
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  chosen.erase(std::remove_if(chosen.begin(), chosen.end(), [&](long n) { return n < 1 || n > total; }), chosen.end());
  return chosen;
}

// "allocations N", "live-blocks N", "open-files N" of --allocation-report.
std::map<std::string, long> ReadAllocationReport(const fs::path& path) {
  std::map<std::string, long> report;
  std::ifstream in(path);
  std::string name;
  long value = 0;
  while (in >> name >> value) report[name] = value;
  return report;
}

// The action (hot key E, the export, or A, the update) and the installation
// profile of one loop.
using LoopCase = std::tuple<char, int>;

class AllocationLoop : public ExportEndToEnd, public ::testing::WithParamInterface<LoopCase> {
 protected:
  std::vector<std::string> RunOptions(const fs::path& report, long failing) const {
    std::vector<std::string> options = {"--default-answer", "yes", "--allocation-report", report.string()};
    if (failing > 0) options.insert(options.end(), {"--fail-allocation", std::to_string(failing)});
    return options;
  }
};

TEST_P(AllocationLoop, NoFailedAllocationSendsABrokenDocument) {
  const auto [key, profile] = GetParam();
  const std::string action(1, key);
  const std::string document = key == 'E' ? "data.xml" : "upd.xml";
  Configure(profile);
  const fs::path report = folder_ / "allocations.txt";
  const fs::path received = shop_->FtpHome() / "path_ftp" / document;

  // The whole run: what every received document must be.
  RunMenu(action, RunOptions(report, 0));
  const std::string full = ReadFile(root_ / document);
  ParseDocument(root_ / document);
  ASSERT_EQ(ReadFile(received), full);
  const std::map<std::string, long> clean = ReadAllocationReport(report);
  const long total = clean.count("allocations") ? clean.at("allocations") : 0;
  ASSERT_GT(total, 0);
  EXPECT_EQ(clean.at("open-files"), 0);
  EXPECT_EQ(clean.at("live-blocks"), 0);

  std::size_t script_calls = 1;
  const std::vector<long> to_fail = AllocationsToFail(total);
  std::printf("%s, profile %d: %ld allocations, %zu of them failed in turn\n", document.c_str(), profile, total,
              to_fail.size());
  for (long failing : to_fail) {
    SCOPED_TRACE(document + ", profile " + std::to_string(profile) + ", allocation " + std::to_string(failing) +
                 " of " + std::to_string(total));
    fs::remove(received);
    fs::remove(report);
    const e2e::CommandResult run = RunMenuCommand(action, RunOptions(report, failing));
    EXPECT_EQ(output_.find("Sanitizer"), std::string::npos) << output_;
    EXPECT_EQ(output_.find("runtime error"), std::string::npos) << output_;
    const std::vector<UiCall> calls = ActionCalls(folder_ / "transcript.jsonl");
    const std::vector<std::string> outline = Outline(calls);
    if (run.exit_code == 86) {
      // A list that could not grow: the host ended the work after the message.
      EXPECT_NE(output_.find("Brak pamieci na wykonanie operacji we wtyczce Sklep internetowy"), std::string::npos);
    } else {
      ASSERT_EQ(run.exit_code, 0) << output_;
      ExpectBoxesClosed(calls);
      const std::map<std::string, long> left = ReadAllocationReport(report);
      EXPECT_EQ(left.at("open-files"), 0);
      EXPECT_EQ(left.at("live-blocks"), 0);
    }
    const bool script_called = Has(outline, "open Uwaga: Pobieranie odpowiedzi z serwera");
    if (fs::exists(received)) {
      EXPECT_EQ(ReadFile(received), full) << "the shop received a broken document";
    } else {
      EXPECT_FALSE(script_called) << "the script was called without the document";
    }
    if (script_called) ++script_calls;
  }
  // What the shop itself recorded: every document it took in was whole, and
  // it was asked to import only those.
  const e2e::JsonValue holds = Holds(*shop_);
  for (const e2e::JsonValue& file : holds["files"].items) {
    if (file["name"].text == document) {
      EXPECT_EQ(static_cast<std::size_t>(file["size"].number), full.size());
    }
  }
  EXPECT_EQ(holds["requests"].items.size(), script_calls);
}

std::string LoopName(const ::testing::TestParamInfo<LoopCase>& param) {
  return std::string(std::get<0>(param.param) == 'E' ? "Export" : "Update") + "Profile" +
         std::to_string(std::get<1>(param.param));
}

// The update for the standard profile, one with sale units (191) and one
// with promotional prices (164).
INSTANTIATE_TEST_SUITE_P(DemoStore, AllocationLoop,
                         ::testing::Values(LoopCase{'E', 0}, LoopCase{'E', 5}, LoopCase{'E', 8}, LoopCase{'E', 48},
                                           LoopCase{'A', 0}, LoopCase{'A', 191}, LoopCase{'A', 164}),
                         LoopName);
