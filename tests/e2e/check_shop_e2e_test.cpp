// The connection check end to end: `devhost check-shop` on a demo
// installation pointed at the reference shop, first right, then with one
// setting wrong at a time. The exit status tells pass or fail, the failed row
// names the setting to look at, and no secret is printed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "devhost/core/ini_file.h"
#include "reference_shop.h"

namespace {

namespace fs = std::filesystem;
namespace e2e = shoplink::e2e;

// Both values go to the shop and into the INI file, so the two sides agree until a test changes
// one. Check also searches the output for them, so they should not be words that a report could
// contain by chance.
constexpr const char* kPassword = "tajne-haslo-ftp";
constexpr const char* kAuthKey = "klucz0123456789";

// Gives each test its own demo installation and running shop, joined by the settings SetUp writes.
// Tests change settings with Set and then run the command with Check.
class CheckShop : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static because gtest builds a new fixture object for each test. Together with the process id
    // it keeps the folders of parallel runs and of successive tests apart.
    static int tests = 0;
    folder_ = fs::temp_directory_path() / ("slc" + std::to_string(getpid()) + "_" + std::to_string(++tests));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    root_ = folder_ / "inst";
    ASSERT_EQ(e2e::RunCommand({DEVHOST_PATH, "create-demo", root_.string()}).exit_code, 0);
    certificate_ = e2e::MakeLocalhostCertificate(folder_);
    e2e::ShopOptions options;
    options.password = kPassword;
    options.auth_key = kAuthKey;
    // The options hold a pointer to the member, so the certificate must be made before the shop
    // starts.
    options.https = &certificate_;
    std::random_device random;
    // A randomly chosen port may be taken, so the shop is started again with another one, up to 20
    // times. The range is 20000 to 31999: a random value of 12005 gives port 20005.
    for (int attempt = 0; attempt < 20 && !(shop_ && shop_->ok()); ++attempt) {
      options.extra = {"--ftp-port", std::to_string(20000 + random() % 12000)};
      shop_ = std::make_unique<e2e::ReferenceShop>(folder_ / "shop", options);
    }
    ASSERT_TRUE(shop_->ok()) << "the reference shop did not start";
    Set({{"SerwerWWW", "127.0.0.1:" + std::to_string(shop_->http_port)},
         {"DirWWW", "katalog_skryptow/"},
         {"CzyHTTPS", "0"},
         {"HostFTP", "127.0.0.1"},
         {"PortFTP", std::to_string(shop_->ftp_port)},
         {"PasywnyFTP", "1"},
         {"UserFTP", "user_ftp"},
         {"PassFTP", kPassword},
         {"DirFTP", "path_ftp/"},
         {"AuthKey", kAuthKey},
         {"imgDir", "katalog_obrazkow/"}});
  }
  void TearDown() override {
    // The shop goes first, since it was started in a folder below the one being deleted.
    shop_.reset();
    fs::remove_all(folder_);
  }

  // Writes one key at a time into section SklepWWW, so a test can change a single setting after
  // SetUp and keep the others.
  void Set(const std::vector<std::pair<std::string, std::string>>& keys) {
    for (const auto& [key, value] : keys) {
      ASSERT_TRUE(devhost::WriteIniValue((root_ / "EWIKLO.INI").string(), "SklepWWW", key, value));
    }
  }

  // The options are placed before the command name. Every run also checks that neither secret was
  // printed, so tests need not repeat that.
  e2e::CommandResult Check(std::vector<std::string> options = {}) {
    std::vector<std::string> command = {DEVHOST_PATH, "--root", root_.string()};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back("check-shop");
    e2e::CommandResult result = e2e::RunCommand(command);
    EXPECT_EQ(result.output.find(kPassword), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find(kAuthKey), std::string::npos) << result.output;
    return result;
  }

  fs::path folder_, root_;
  e2e::Certificate certificate_;
  std::unique_ptr<e2e::ReferenceShop> shop_;
};

TEST_F(CheckShop, EveryCheckPassesForARightInstallationAndTheShopKeepsNothing) {
  const e2e::CommandResult result = Check();
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(result.output.find("FAILED"), std::string::npos) << result.output;
  for (const char* check :
       {"FTP login (passive)", "document directory", "upload of a test file", "removal of the test file",
        "image directory", "script /import.php (HTTP)", "script /update.php (HTTP)", "script /edi_order.php (HTTP)",
        "script /change_status.php (HTTP)", "script /add_product.php (HTTP)", "script /add_kontrah.php (HTTP)"}) {
    EXPECT_NE(result.output.find(check), std::string::npos) << check << "\n" << result.output;
  }
  // The check uploads a test file, so these lines make sure that nothing of it stays behind,
  // neither in the shop's document directory nor in the installation.
  EXPECT_FALSE(fs::exists(shop_->FtpHome() / "path_ftp" / "shoplink-sprawdzenie.txt"));
  EXPECT_FALSE(fs::exists(root_ / "shoplink-sprawdzenie.txt"));
  EXPECT_FALSE(fs::exists(root_ / "sprawdzenie.txt"));
  // An array holding at least one product would begin with this text; an empty one has no brace
  // after the bracket.
  EXPECT_EQ(shop_->Show().find("\"products\":[{"), std::string::npos);
}

// Each case changes only the settings it names, then expects exit status 1, a failed row for
// failed_check and the hint that points at the setting.
TEST_F(CheckShop, EachWrongSettingFailsItsCheckWithItsHint) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> change;
    std::string failed_check;
    std::string hint;
  };
  const std::vector<Case> cases = {
      {"wrong password",
       {{"PassFTP", "zle-haslo"}},
       "FTP login (passive)",
       "check `UserFTP` and `PassFTP` in EWIKLO.INI, section SklepWWW"},
      {"closed port",
       {{"PortFTP", "1"}},
       "FTP login (passive)",
       "check `HostFTP` in EWIKLO.INI, section SklepWWW and `PortFTP`"},
      {"missing document directory",
       {{"DirFTP", "nie_ma/"}},
       "document directory",
       "check `DirFTP` in EWIKLO.INI, section SklepWWW"},
      {"wrong script directory",
       {{"DirWWW", "inny_katalog/"}},
       "script /import.php (HTTP)",
       "no such script: check `DirWWW` and `SynchronizePath` in EWIKLO.INI, section SklepWWW"},
      {"wrong key",
       {{"AuthKey", "zly-klucz"}},
       "script /update.php (HTTP)",
       "the shop refused the call: check `AuthKey` in EWIKLO.INI, section SklepWWW"},
      {"untrusted certificate",
       {{"CzyHTTPS", "1"}, {"SerwerWWW", "localhost:HTTPS"}},
       "script /import.php (HTTPS)",
       "the server's certificate is not trusted: check `CzyHTTPS`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh installation and shop for each case.
    TearDown();
    // gtest has already run SetUp once for this test, hence the TearDown before it. The fixture's
    // counter goes up again, so the round gets a new folder; gtest's own TearDown clears the last
    // one.
    SetUp();
    // The pair is copied, not referenced, because the table is const and the value may be replaced
    // below.
    for (auto [key, value] : c.change) {
      // The shop of this round listens on a port of its own.
      if (value == "localhost:HTTPS") value = "localhost:" + std::to_string(shop_->https_port);
      Set({{key, value}});
    }
    const e2e::CommandResult result = Check();
    EXPECT_EQ(result.exit_code, 1) << result.output;
    const std::size_t row = result.output.find(c.failed_check);
    ASSERT_NE(row, std::string::npos) << result.output;
    const std::size_t failed = result.output.find("FAILED", row);
    ASSERT_NE(failed, std::string::npos) << result.output;
    // FAILED must stand before the end of the row's own line; otherwise it would belong to a later
    // check. The hint is searched from FAILED onwards and may come on a following line.
    EXPECT_LT(failed, result.output.find('\n', row)) << result.output;
    EXPECT_NE(result.output.find(c.hint, failed), std::string::npos) << result.output;
  }
}

// Uses the same two settings as the untrusted certificate case above. Only the --ca-file option
// differs, so a pass here shows that the certificate was what failed there.
TEST_F(CheckShop, HttpsPassesWithTheShopsCertificateTrusted) {
  Set({{"CzyHTTPS", "1"}, {"SerwerWWW", "localhost:" + std::to_string(shop_->https_port)}});
  const e2e::CommandResult result = Check({"--ca-file", certificate_.certificate.string()});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(result.output.find("script /import.php (HTTPS)"), std::string::npos) << result.output;
}

}  // namespace
