// Upload through the host's FTP client end to end: the plug-in's record and
// calls, the development host's FTP client, the reference shop's FTP server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "devhost/core/host_state.h"
#include "devhost/core/network/network_journal.h"
#include "devhost/core/ui/transcript.h"
#include "reference_shop.h"
#include "scratch_installation.h"
#include "transport/transport.h"
#include "transport_settings.h"

namespace {

namespace transport = shoplink::transport;
namespace e2e = shoplink::e2e;
using shoplink::testing::SetText;

// Each test connects with one of three server sets, sends files through the transport functions,
// and then checks two results: the files found in the shop's FTP home and the events in the host's
// network journal. The fixture starts a shop for each test and fills the sets so that they differ
// in port, mode and spelling of the directory. The connection, the journal and the host options
// live outside the fixture. That is why tests clear the journal before the steps they check by
// index, and why TearDown disconnects and puts the standard port back.
constexpr const char* kPassword = "tajne haslo \"ftp\"";

class HostFtpEndToEnd : public shoplink::testing::ScratchInstallation {
 protected:
  // The base class goes first because the shop's data is placed under its folder_. If the shop
  // does not start, the assertion leaves this method early; GoogleTest then skips the test body
  // but still runs TearDown.
  void SetUp() override {
    ScratchInstallation::SetUp();
    e2e::ShopOptions options;
    options.password = kPassword;
    shop_ = std::make_unique<e2e::ReferenceShop>(folder_ / "shop", options);
    ASSERT_TRUE(shop_->ok()) << shop_->listening_line;
    // A connect fails when the set's directory is missing on the server, so all three must exist
    // before a test connects.
    for (const char* directory : {"path_ftp", "path_ftp2", "path_ftp3"}) {
      std::filesystem::create_directories(shop_->FtpHome() / directory);
    }
    previous_standard_port_ = devhost::Options().ftp_standard_port;
    devhost::network::ClearNetworkEvents();

    // Every set on the shop; set 1 names its port, sets 2 and 3 have none and
    // reach the shop through the host's standard port. Set 2 is active.
    settings_ = shoplink::testing::ThreeServerSets();
    // The loop variable is a plain pointer that has lost the size of its field, so std::strcpy
    // checks no length here; a longer text must still fit the field.
    for (char* host : {settings_.HostFTP, settings_.HostFTP2, settings_.HostFTP3}) std::strcpy(host, "127.0.0.1");
    for (char* user : {settings_.UserFTP, settings_.UserFTP2, settings_.UserFTP3}) std::strcpy(user, "user_ftp");
    for (char* password : {settings_.PassFTP, settings_.PassFTP2, settings_.PassFTP3}) {
      std::strcpy(password, kPassword);
    }
    // The three spellings differ on purpose: slashes on both sides, none, and only a trailing one.
    // The upload test expects the host to show them as /path_ftp/, /path_ftp2 and /path_ftp3/, so
    // a leading slash is added but a trailing one is not.
    SetText(settings_.DirFTP, "/path_ftp/");
    SetText(settings_.DirFTP2, "path_ftp2");
    SetText(settings_.DirFTP3, "path_ftp3/");
    settings_.PortFTP = static_cast<std::int16_t>(shop_->ftp_port);
    settings_.PasywnyFTP = 1;
    settings_.PasywnyFTP2 = 0;
    settings_.PasywnyFTP3 = 1;
  }
  // The connection is closed while the shop is still there to answer, and the shop goes before the
  // base class cleans up, because its data lies under folder_.
  void TearDown() override {
    transport::DisconnectHostFtp();
    devhost::Options().ftp_standard_port = previous_standard_port_;
    shop_.reset();
    ScratchInstallation::TearDown();
  }
  std::string Arrived(const char* directory, const char* name) const {
    return ReadFile((shop_->FtpHome() / directory / name).string());
  }
  // Nothing the host noted holds the password.
  static void ExpectNoPasswordInJournal() {
    // The search is for the first word of kPassword, so a password cut short at the space is found
    // as well. The wrong passwords in the failure tests start with the same word and are covered
    // too.
    for (const auto& event : devhost::network::NetworkEvents()) {
      EXPECT_EQ(event.target.find("tajne"), std::string::npos) << event.target;
      EXPECT_EQ(event.reason.find("tajne"), std::string::npos) << event.reason;
    }
  }

  std::unique_ptr<e2e::ReferenceShop> shop_;
  shoplink::config::ShopSettings settings_;
  // SetUp overwrites this once the shop is up. If the shop fails to start, this initial value is
  // what TearDown writes into the host options.
  std::uint16_t previous_standard_port_ = 21;
};

TEST_F(HostFtpEndToEnd, EachServerSetUploadsToItsDirectoryInItsMode) {
  struct SetCase {
    int server_set;
    const char* directory;
    const char* account;  // how the host shows the connection
  };
  const std::string port = std::to_string(shop_->ftp_port);
  const SetCase cases[] = {
      {1, "path_ftp", "ftp://user_ftp@127.0.0.1:PORT/path_ftp/ (passive)"},
      {2, "path_ftp2", "ftp://user_ftp@127.0.0.1/path_ftp2 (active)"},
      {3, "path_ftp3", "ftp://user_ftp@127.0.0.1/path_ftp3/ (passive)"},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE("server set " + std::to_string(c.server_set));
    // Set 1 must use its own port: the standard port leads nowhere then.
    devhost::Options().ftp_standard_port = c.server_set == 1 ? 1 : static_cast<std::uint16_t>(shop_->ftp_port);
    // The text carries the set's number, so a file left by another round cannot pass for this
    // one's.
    const std::string document = "<katalog>" + std::to_string(c.server_set) + "</katalog>\n";
    WriteFile("data.xml", document);
    devhost::network::ClearNetworkEvents();
    {
      transport::HostFtpUpload upload;
      ASSERT_TRUE(upload.Connect(settings_, c.server_set));
      EXPECT_TRUE(transport::PutWorkingFile("data.xml"));
      transport::DisconnectHostFtp();
    }
    EXPECT_EQ(Arrived(c.directory, "data.xml"), document);
    const auto& events = devhost::network::NetworkEvents();
    // The exact count matters: a retry or a second connect would add events and fail here, even if
    // the file arrived.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].operation, "FtpReset");
    EXPECT_EQ(events[1].operation, "FtpConnect");
    std::string account = c.account;
    if (std::size_t at = account.find("PORT"); at != std::string::npos) account.replace(at, 4, port);
    EXPECT_EQ(events[1].target, account);
    EXPECT_EQ(events[2].operation, "FtpPutFile");
    EXPECT_EQ(events[3].operation, "FtpDisconnect");
  }
  ExpectNoPasswordInJournal();
  // The host told its transcript to mask the password it was given.
  EXPECT_EQ(devhost::ui::MaskSecrets(std::string("shown: ") + kPassword).find("tajne"), std::string::npos);
}

TEST_F(HostFtpEndToEnd, ImagesGoToTheImageDirectoryOverTheDocumentsConnection) {
  WriteFile("data.xml", "<katalog/>\n");
  WriteFile("kubek.jpg", "JPEG bytes");
  const std::string local = (folder_ / "kubek.jpg").string();
  transport::HostFtpUpload upload;
  ASSERT_TRUE(upload.Connect(settings_, 1));
  EXPECT_TRUE(transport::PutWorkingFile("data.xml"));
  // A refused change must not break the connection: the next change and the image upload run over
  // it without a new connect.
  EXPECT_FALSE(transport::ChangeRemoteDirectory("no_such_directory/"));
  ASSERT_TRUE(transport::ChangeRemoteDirectory(settings_.imgDir));
  EXPECT_TRUE(transport::PutImage(local.c_str(), "kubek-1.jpg"));
  // The local file was never written. The last check of this test makes sure that the failed call
  // left no empty file of that name on the shop either.
  EXPECT_FALSE(transport::PutImage((folder_ / "missing.jpg").c_str(), "missing.jpg"));
  transport::DisconnectHostFtp();
  // The image directory is expected beside path_ftp in the FTP home, not inside it, although the
  // connection had started in path_ftp.
  EXPECT_EQ(Arrived("katalog_obrazkow", "kubek-1.jpg"), "JPEG bytes");
  EXPECT_EQ(Arrived("path_ftp", "data.xml"), "<katalog/>\n");
  EXPECT_FALSE(std::filesystem::exists(shop_->FtpHome() / "katalog_obrazkow" / "missing.jpg"));
}

// In the second case the login itself is good and only the directory is missing, yet Connect must
// report failure and leave no connection open.
TEST_F(HostFtpEndToEnd, AFailedConnectLeavesNothingToSendOver) {
  WriteFile("data.xml", "<katalog/>\n");
  struct ConnectCase {
    const char* what;
    const char* password;
    const char* directory;
    const char* reason;  // the start of what the host says
  };
  const ConnectCase cases[] = {
      {"wrong password", "tajne ale zle", "/path_ftp/", "the server refused the login"},
      {"missing directory", kPassword, "/nie_ma/", "the server refused access"},
  };
  for (const ConnectCase& c : cases) {
    SetText(settings_.PassFTP, c.password);
    SetText(settings_.DirFTP, c.directory);
    devhost::network::ClearNetworkEvents();
    transport::HostFtpUpload upload;
    EXPECT_FALSE(upload.Connect(settings_, 1)) << c.what;
    // The host has no connection to send over, whatever the caller does next.
    EXPECT_FALSE(transport::PutWorkingFile("data.xml")) << c.what;
    const auto& events = devhost::network::NetworkEvents();
    // The three events are the reset, the failed connect and the refused upload, in that order.
    ASSERT_EQ(events.size(), 3u) << c.what;
    EXPECT_FALSE(events[1].ok);
    // A match at position 0 means the reason starts with the expected text; whatever the host adds
    // after it is left open.
    EXPECT_EQ(events[1].reason.rfind(c.reason, 0), 0u) << events[1].reason;
    EXPECT_EQ(events[2].reason, "no FTP connection is open");
    ExpectNoPasswordInJournal();
  }
  EXPECT_FALSE(std::filesystem::exists(shop_->FtpHome() / "path_ftp" / "data.xml"));
}

// The first part puts CR, CR LF, tab and DEL into the user, password or directory and expects
// Connect to name the field at fault. The second part does the same for the remote file name over
// an open connection.
TEST_F(HostFtpEndToEnd, NamesWithControlCharactersAreRefusedBeforeTheServerHearsOfThem) {
  WriteFile("data.xml", "<katalog/>\n");
  struct NameCase {
    const char* what;
    const char* user;
    const char* password;
    const char* directory;
    const char* reason;
  };
  const NameCase cases[] = {
      {"a lone CR in the user", "user_ftp\rSITE CHMOD 777 x", kPassword, "/path_ftp/",
       "the user name holds a control character"},
      {"a line end in the password", "user_ftp", "tajne\r\nDELE data.xml", "/path_ftp/",
       "the password holds a control character"},
      {"a tab in the directory", "user_ftp", kPassword, "/path_ftp/\t", "the directory name holds a control character"},
      {"DEL in the user", "user\x7f", kPassword, "/path_ftp/", "the user name holds a control character"},
  };
  for (const NameCase& c : cases) {
    SetText(settings_.UserFTP, c.user);
    SetText(settings_.PassFTP, c.password);
    SetText(settings_.DirFTP, c.directory);
    devhost::network::ClearNetworkEvents();
    transport::HostFtpUpload upload;
    EXPECT_FALSE(upload.Connect(settings_, 1)) << c.what;
    const auto& events = devhost::network::NetworkEvents();
    ASSERT_GE(events.size(), 2u) << c.what;
    EXPECT_EQ(events[1].reason, c.reason) << c.what;
  }

  // Over a good connection: a remote name with a line end, and local files
  // that are not regular files, are not sent; the connection stays usable.
  SetText(settings_.UserFTP, "user_ftp");
  // The loop left its last bad values in the settings, so all three fields are set again before
  // the good connect.
  SetText(settings_.PassFTP, kPassword);
  SetText(settings_.DirFTP, "/path_ftp/");
  // Opening a FIFO to read blocks until a writer comes, and none does here, so the host has to
  // check the file's type before it opens it. The relative names rely on folder_ being the working
  // directory.
  ASSERT_EQ(mkfifo("kolejka.jpg", 0600), 0);
  std::filesystem::create_directory("katalog.jpg");
  WriteFile("kubek.jpg", "JPEG bytes");
  transport::HostFtpUpload upload;
  ASSERT_TRUE(upload.Connect(settings_, 1));
  ASSERT_TRUE(transport::ChangeRemoteDirectory(settings_.imgDir));
  // Clearing after the connect and the directory change makes events 0 to 2 the three refused
  // uploads, in call order.
  devhost::network::ClearNetworkEvents();
  EXPECT_FALSE(transport::PutImage((folder_ / "kubek.jpg").c_str(), "kubek\r\nDELE x.jpg"));
  EXPECT_FALSE(transport::PutImage((folder_ / "kolejka.jpg").c_str(), "kolejka.jpg"));
  EXPECT_FALSE(transport::PutImage((folder_ / "katalog.jpg").c_str(), "katalog.jpg"));
  EXPECT_TRUE(transport::PutImage((folder_ / "kubek.jpg").c_str(), "kubek.jpg"));
  transport::DisconnectHostFtp();
  const auto& events = devhost::network::NetworkEvents();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0].reason, "the remote file name holds a control character");
  EXPECT_NE(events[1].reason.find("is not a regular file"), std::string::npos) << events[1].reason;
  EXPECT_NE(events[2].reason.find("is not a regular file"), std::string::npos) << events[2].reason;
  EXPECT_EQ(Arrived("katalog_obrazkow", "kubek.jpg"), "JPEG bytes");
  EXPECT_FALSE(std::filesystem::exists(shop_->FtpHome() / "katalog_obrazkow" / "kolejka.jpg"));
}

}  // namespace
