// The transfer tool end to end: the plug-in builds the argument text, the
// development host runs the real curl program with it, and the reference
// shop's FTP server receives the file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devhost/core/host_state.h"
#include "reference_shop.h"
#include "scratch_installation.h"
#include "transport/transport.h"

namespace {

namespace transport = shoplink::transport;
namespace e2e = shoplink::e2e;

// Every character that could end an argument or start another one, and
// backslashes before a quote.
const std::string kUser = R"(jan "k" &\\"co)";
// Ends in a backslash, which inside a quoted argument would escape the closing quote if it were
// not doubled.
const std::string kPassword = R"(p "a" &\\\"ss\)";

// Each test gets a shop whose FTP account has the awkward name and password, and a small document
// to send.
class TransferToolEndToEnd : public shoplink::testing::ScratchInstallation {
 protected:
  void SetUp() override {
    ScratchInstallation::SetUp();
    e2e::ShopOptions options;
    options.user = kUser;
    options.password = kPassword;
    shop_ = std::make_unique<e2e::ReferenceShop>(folder_ / "shop", options);
    ASSERT_TRUE(shop_->ok()) << shop_->listening_line;
    document_ = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<katalog>\n</katalog>\n";
    WriteFile("data.xml", document_);
  }
  void TearDown() override {
    shop_.reset();
    ScratchInstallation::TearDown();
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(shop_->ftp_port); }
  // Host and password are parameters so that a test can make either one wrong; file, user and
  // folder stay the same. The tests expect 1 for success and 0 for failure.
  int Upload(const std::string& host, const std::string& password) {
    return transport::UploadWithTransferTool("data.xml", host.c_str(), kUser.c_str(), password.c_str(), "/path_ftp");
  }

  std::unique_ptr<e2e::ReferenceShop> shop_;
  std::string document_;
};

TEST_F(TransferToolEndToEnd, TheFileArrivesWithTheUserAndPasswordUnchanged) {
  EXPECT_EQ(Upload(Host(), kPassword), 1);
  EXPECT_EQ(ReadFile((shop_->FtpHome() / "path_ftp" / "data.xml").string()), document_);
  // A successful upload leaves no log behind and shows the user nothing.
  EXPECT_FALSE(Exists("curl.log"));
  EXPECT_TRUE(UiEventsSinceStart().empty());
  const std::string received = shop_->Show();
  // The shop writes the name as JSON, so the expected text goes through JsonString to get the same
  // escapes.
  EXPECT_NE(received.find("\"user\":" + e2e::JsonString(kUser) + ",\"ok\":1"), std::string::npos) << received;
}

// The code is curl's own exit code: 6 for a host that does not resolve, 7 for a refused connection
// and 67 for a denied login.
struct FailureCase {
  const char* what;
  int code;
  std::string host;
  std::string password;
  std::string message;
};

TEST_F(TransferToolEndToEnd, RealFailuresGiveTheirMessagesAndTheLogNeverHoldsThePassword) {
  const std::string wrong_password = R"(zle "haslo" &\\")";
  // The top-level domain .invalid is reserved and does not resolve, so the first case needs no
  // network.
  const FailureCase cases[] = {
      {"unknown host", 6, "nonexistent.invalid", kPassword, "Nie można odnaleźć serwera nonexistent.invalid"},
      {"closed port", 7, "127.0.0.1:1", kPassword,
       "Nie można połączyć się z serwerem podczas wysyłania pliku\ndata.xml"},
      {"wrong password", 67, Host(), wrong_password, "Błąd logowania na serwerze podczas wysyłania pliku\ndata.xml"},
  };
  for (const FailureCase& c : cases) {
    // Events add up over the cases, so each case is measured against the count before it and must
    // add exactly one message.
    const std::size_t before = UiEventsSinceStart().size();
    EXPECT_EQ(Upload(c.host, c.password), 0) << c.what;
    const auto events = UiEventsSinceStart();
    ASSERT_EQ(events.size(), before + 1) << c.what;
    EXPECT_EQ(events.back().text, c.message) << c.what;
    EXPECT_NE(ReadFile("curl.log").find("blad nr " + std::to_string(c.code) + ":"), std::string::npos) << c.what;
  }
  const std::string log = ReadFile("curl.log");
  EXPECT_EQ(log.find(kPassword), std::string::npos);
  EXPECT_EQ(log.find(wrong_password), std::string::npos);
  // The log holds escaped text, in which a search for the whole password could miss a leak. This
  // beginning of the wrong password has nothing to escape and would be found.
  EXPECT_EQ(log.find("zle"), std::string::npos);
  // Each quote gets a backslash, and backslashes before a quote are doubled first: the two before
  // "co become four, and the quote's own makes five. The password is replaced by four asterisks.
  EXPECT_NE(log.find(R"(-u "jan \"k\" &\\\\\"co:****")"), std::string::npos) << log;
  EXPECT_FALSE(Exists((shop_->FtpHome() / "path_ftp" / "data.xml").string()));
}

}  // namespace
