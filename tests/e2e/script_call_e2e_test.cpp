// Script calls end to end: the plug-in's URL, the development host's fetch
// over HTTP and HTTPS, the reference shop's key check and answers, and the
// reading of the answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devhost/core/host_state.h"
#include "reference_shop.h"
#include "scratch_installation.h"
#include "transport/transport.h"
#include "transport_settings.h"

namespace {

namespace transport = shoplink::transport;
namespace e2e = shoplink::e2e;
using Kind = transport::AnswerVerdict::Kind;
using shoplink::testing::SetText;

// Each test gets a shop of its own that asks for a key and serves HTTP and HTTPS. A test calls
// UseHttp or UseHttps first, because the server address is not set in SetUp.
class ScriptCallEndToEnd : public shoplink::testing::ScratchInstallation {
 protected:
  void SetUp() override {
    ScratchInstallation::SetUp();
    certificate_ = e2e::MakeLocalhostCertificate(folder_);
    e2e::ShopOptions options;
    options.auth_key = "abc123";
    // The options hold a pointer, so certificate_ has to be filled before the shop is constructed.
    options.https = &certificate_;
    // Two scripts get prepared results: /import.php answers a fixed text and /update.php answers
    // with status 500.
    options.extra = {"--answer", "/import.php=OK 1234", "--answer-status", "/update.php=500"};
    shop_ = std::make_unique<e2e::ReferenceShop>(folder_ / "shop", options);
    ASSERT_TRUE(shop_->ok()) << shop_->listening_line;
    // The host's options are not part of the fixture, so the CA file is kept here and put back in
    // TearDown for the tests that follow.
    previous_ca_file_ = devhost::Options().ca_file;
    settings_ = shoplink::testing::ThreeServerSets();
    SetText(settings_.AuthKey, "abc123");
  }
  void TearDown() override {
    devhost::Options().ca_file = previous_ca_file_;
    // The shop works in a folder under folder_, so it is stopped before the base fixture cleans
    // up.
    shop_.reset();
    ScratchInstallation::TearDown();
  }
  void UseHttp() {
    SetText(settings_.SerwerWWW, ("127.0.0.1:" + std::to_string(shop_->http_port)).c_str());
    settings_.CzyHTTPS = 0;
  }
  void UseHttps() {
    // The certificate is made out to the DNS name localhost, so the numeric address that UseHttp
    // takes would not match it.
    SetText(settings_.SerwerWWW, ("localhost:" + std::to_string(shop_->https_port)).c_str());
    settings_.CzyHTTPS = 1;
  }
  // The answer file is converted before it is read, so the verdict's text is in the host's
  // encoding. The buffer is a member and still exists when the test looks at the verdict.
  transport::AnswerVerdict ReadAnswer() {
    transport::ConvertAnswerFile();
    buffer_.assign(transport::kAnswerBufferSize, '\0');
    return transport::ReadAnswerVerdict(buffer_.data());
  }

  e2e::Certificate certificate_;
  std::unique_ptr<e2e::ReferenceShop> shop_;
  shoplink::config::ShopSettings settings_;
  std::string previous_ca_file_;
  std::vector<char> buffer_;
};

TEST_F(ScriptCallEndToEnd, OverHttpTheAnswerArrivesAndReadsAsSuccess) {
  UseHttp();
  // The number arrives at the script as the parameter s=2.
  settings_.NrStanowiska = 2;
  ASSERT_NE(transport::CallShopScript("/import.php", "impre.txt", settings_, 1), 0);
  EXPECT_EQ(ReadFile("impre.txt"), "OK 1234\n");
  transport::AnswerVerdict verdict = ReadAnswer();
  EXPECT_EQ(verdict.kind, Kind::kSuccess);
  // The verdict's text comes without the leading "OK " and without the newline that the file
  // holds.
  EXPECT_STREQ(verdict.text, "1234");
  const std::string received = shop_->Show();
  EXPECT_NE(received.find(R"("params":[["authKey","***"],["s","2"]],"auth":"ok")"), std::string::npos) << received;
}

// A value from a document may hold bytes a URL cannot carry as they are; the
// host encodes them and the script receives the value unchanged.
TEST_F(ScriptCallEndToEnd, BytesAUrlCannotCarryArriveEncoded) {
  UseHttp();
  // The path already has a query, so the key is added behind it: the shop lists id, s and then
  // authKey.
  ASSERT_NE(transport::CallShopScript("/change_status.php?id=Z 17/\"A\"&s=2", "chstatus.txt", settings_, 1), 0);
  EXPECT_EQ(ReadFile("chstatus.txt").rfind("OK", 0), 0u) << ReadFile("chstatus.txt");
  const std::string received = shop_->Show();
  EXPECT_NE(received.find(R"("params":[["id","Z 17/\"A\""],["s","2"],["authKey","***"]])"), std::string::npos)
      << received;
}

TEST_F(ScriptCallEndToEnd, AWrongKeyIsAnsweredWithAnErrorInHostText) {
  UseHttp();
  SetText(settings_.AuthKey, "zly_klucz");
  // The call itself succeeds, since the shop did answer; the refusal shows up when the answer is
  // read.
  ASSERT_NE(transport::CallShopScript("/import.php", "impre.txt", settings_, 1), 0);
  transport::AnswerVerdict verdict = ReadAnswer();
  EXPECT_EQ(verdict.kind, Kind::kError);
  // The byte 0x92 stands where the Polish word has its "ł". Unlike the success text, the error
  // text keeps its leading space and its newline.
  EXPECT_STREQ(verdict.text, " Nieprawid\x92owy klucz autoryzacji\n");
}

TEST_F(ScriptCallEndToEnd, AnErrorStatusIsNoAnswer) {
  UseHttp();
  // An old answer lies in place before the call. Were it still there after the failure, its "OK"
  // would pass for the new answer.
  WriteFile("impre.txt", "OK from an earlier call\n");
  EXPECT_EQ(transport::CallShopScript("/update.php", "impre.txt", settings_, 1), 0);
  EXPECT_FALSE(Exists("impre.txt"));
}

TEST_F(ScriptCallEndToEnd, OverHttpsTheShopsCertificateMustBeTrusted) {
  UseHttps();
  // Without a CA file the self-signed certificate has nothing to vouch for it, so the call must
  // fail and leave no answer file.
  devhost::Options().ca_file.clear();
  EXPECT_EQ(transport::CallShopScript("/import.php", "impre.txt", settings_, 1), 0);
  EXPECT_FALSE(Exists("impre.txt"));

  // A self-signed certificate is its own issuer, so naming it as the CA file is enough for the
  // same call to succeed.
  devhost::Options().ca_file = certificate_.certificate.string();
  ASSERT_NE(transport::CallShopScript("/import.php", "impre.txt", settings_, 1), 0);
  EXPECT_EQ(ReadFile("impre.txt"), "OK 1234\n");
  EXPECT_NE(shop_->Show().find(R"("scheme":"https")"), std::string::npos);
}

}  // namespace
