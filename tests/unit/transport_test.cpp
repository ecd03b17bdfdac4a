// The FTP connection record and the script URL, and what the host is given.
#include "transport/transport.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "devhost/core/network/ftp_record.h"
#include "devhost/core/network/network_journal.h"
#include "frame/host_api.h"
#include "scratch_installation.h"
#include "transport_settings.h"

namespace {

namespace transport = shoplink::transport;
using shoplink::testing::SetText;
using shoplink::testing::ThreeServerSets;

// A server set number and the values the host must read back from the record filled for it.
struct RecordCase {
  int server_set;
  const char* host;
  unsigned port;
  const char* user;
  const char* password;
  const char* directory;
  bool passive;
};

// Set numbers outside 1 to 3 fall back to the first set, as cases 0 and 4 show. Sets 2 and 3 carry
// port 0.
TEST(FtpConnectionRecord, IsFilledFromTheChosenSetAndReadBackByTheHost) {
  const RecordCase cases[] = {
      {1, "ftp1.example.com", 2121, "user1", "pass1", "path_ftp/", true},
      {2, "ftp2.example.com", 0, "user2", "pass2", "path_ftp2/", false},
      {3, "ftp3.example.com", 0, "user3", "pass3", "path_ftp3/", true},
      {0, "ftp1.example.com", 2121, "user1", "pass1", "path_ftp/", true},
      {4, "ftp1.example.com", 2121, "user1", "pass1", "path_ftp/", true},
  };
  const shoplink::config::ShopSettings settings = ThreeServerSets();
  for (const RecordCase& c : cases) {
    SCOPED_TRACE("server set " + std::to_string(c.server_set));
    transport::FtpConnectionRecord record;
    // The record starts full of a non-zero byte, so the zero checks below prove that
    // FillFtpConnection writes those bytes itself and does not rely on a cleared record.
    std::memset(&record, 0x5A, sizeof record);
    transport::FillFtpConnection(&record, settings, c.server_set);

    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (std::size_t i : {0u, 1u, 2u, 3u}) EXPECT_EQ(bytes[i], 0);
    // ASSERT stops at the first wrong byte, so a bad range gives one message with its offset
    // instead of hundreds.
    for (std::size_t i = 320; i < 584; ++i) ASSERT_EQ(bytes[i], 0) << "offset " << i;
    // The port sits at an odd offset, so it is put together from single bytes. For 2121 they are
    // 73 and 8: 73 + 8 * 256 = 2121.
    EXPECT_EQ(bytes[65] | (bytes[66] << 8), static_cast<int>(c.port)) << "port at offset 65, little-endian";

    // The host's own reader decodes the record, which shows that the writing and the reading side
    // agree on the layout, beyond the offsets checked above.
    devhost::network::FtpAccount account = devhost::network::ReadFtpConnectionRecord(&record);
    EXPECT_EQ(account.host, c.host);
    EXPECT_EQ(account.port, c.port);
    EXPECT_EQ(account.user, c.user);
    EXPECT_EQ(account.password, c.password);
    EXPECT_EQ(account.directory, c.directory);
    EXPECT_EQ(account.passive, c.passive);
  }
}

TEST(FtpConnectionRecord, TheLongestDirectoryFitsWithItsTerminatorAndTheFieldsEndWhereTheyShould) {
  shoplink::config::ShopSettings settings = ThreeServerSets();
  // A directory of 100 characters puts its terminator at index 100. The sixty-character host, user
  // and password show that long values do not run into the fields next to them.
  const std::string directory(100, 'd');
  const std::string sixty(60, 'h');
  SetText(settings.DirFTP, directory.c_str());
  SetText(settings.HostFTP, sixty.c_str());
  SetText(settings.UserFTP, sixty.c_str());
  SetText(settings.PassFTP, sixty.c_str());
  transport::FtpConnectionRecord record;
  transport::FillFtpConnection(&record, settings, 1);
  // Building a string from the field stops at the first zero byte, so a missing terminator would
  // make the text longer than the 100 characters expected.
  EXPECT_EQ(std::string(record.directory), directory);
  // Index 100 is the terminator already covered by the comparison above; from 101 on, the rest of
  // the field must be zero too, although the record was not cleared before the call.
  for (std::size_t i = 101; i < sizeof record.directory; ++i) EXPECT_EQ(record.directory[i], '\0');
  devhost::network::FtpAccount account = devhost::network::ReadFtpConnectionRecord(&record);
  EXPECT_EQ(account.host, sixty);
  EXPECT_EQ(account.user, sixty);
  EXPECT_EQ(account.password, sixty);
  EXPECT_EQ(account.port, 2121);
}

// The inputs of one URL and the exact result; `what` labels the case in failure messages.
struct UrlCase {
  const char* what;
  int server_set;
  const char* path;
  const char* auth_key;
  short workstation;
  const char* url;
};

// The key is joined with "?" or, when the path already has one, with "&". An empty key becomes
// noAuthKey=1, and "&s=" is added for a positive workstation but not for 0 or -3. The double slash
// comes from a directory that ends in a slash and a path that begins with one. An "s" already in
// the path stays, so the name can occur twice.
TEST(ScriptUrl, IsMadeOfHostDirectoryPathKeyAndWorkstation) {
  const UrlCase cases[] = {
      {"plain", 1, "/import.php", "abc123", 0, "www1.example.com/katalog_skryptow//import.php?authKey=abc123"},
      {"a path with ?", 1, "/edi_order.php?full=1", "abc123", 0,
       "www1.example.com/katalog_skryptow//edi_order.php?full=1&authKey=abc123"},
      {"an empty key", 1, "/import.php", "", 0, "www1.example.com/katalog_skryptow//import.php?noAuthKey=1"},
      {"an empty key after ?", 1, "/a.php?x=1", "", 0, "www1.example.com/katalog_skryptow//a.php?x=1&noAuthKey=1"},
      {"workstation negative", 1, "/import.php", "k", -3, "www1.example.com/katalog_skryptow//import.php?authKey=k"},
      {"workstation 2", 1, "/import.php", "k", 2, "www1.example.com/katalog_skryptow//import.php?authKey=k&s=2"},
      {"two parameters named s", 1, "/change_status.php?id=Z-17&s=5", "k", 2,
       "www1.example.com/katalog_skryptow//change_status.php?id=Z-17&s=5&authKey=k&s=2"},
      {"server set 2", 2, "/update.php", "k", 0, "www2.example.com/katalog_skryptow2//update.php?authKey=k"},
      {"server set 3", 3, "/update.php", "k", 0, "www3.example.com/katalog_skryptow3//update.php?authKey=k"},
      {"server set 0", 0, "/update.php", "k", 0, "www1.example.com/katalog_skryptow//update.php?authKey=k"},
      {"server set 4", 4, "/update.php", "k", 0, "www1.example.com/katalog_skryptow//update.php?authKey=k"},
  };
  for (const UrlCase& c : cases) {
    // The settings are built anew for each case, so no key or workstation carries over from the
    // one before.
    shoplink::config::ShopSettings settings = ThreeServerSets();
    SetText(settings.AuthKey, c.auth_key);
    settings.NrStanowiska = c.workstation;
    char url[transport::kScriptUrlSize];
    ASSERT_TRUE(transport::BuildScriptUrl(url, c.path, settings, c.server_set)) << c.what;
    EXPECT_STREQ(url, c.url) << c.what;
  }
}

TEST(ScriptUrl, FitsAtFourHundredFiftyNineCharactersAndIsRefusedBeyond) {
  shoplink::config::ShopSettings settings = ThreeServerSets();
  // Fixed parts: 34 characters of host and directory and 19 of key and workstation, 53 in all. The
  // path is a slash and 405 letters, 406 characters, and 53 + 406 = 459.
  settings.NrStanowiska = 2;
  // "www1.example.com/katalog_skryptow/" + path + "?authKey=abc123&s=2"
  const std::size_t fixed = std::strlen("www1.example.com/katalog_skryptow/") + std::strlen("?authKey=abc123&s=2");
  char url[transport::kScriptUrlSize];
  const std::string fits = "/" + std::string(459 - fixed - 1, 'p');
  ASSERT_TRUE(transport::BuildScriptUrl(url, fits.c_str(), settings, 1));
  EXPECT_EQ(std::strlen(url), 459u);
  const std::string one_more = fits + "p";
  // The buffer still holds the URL of the successful call. A refusal must empty it, so that a
  // caller who overlooks the false result cannot use the older address.
  EXPECT_FALSE(transport::BuildScriptUrl(url, one_more.c_str(), settings, 1));
  EXPECT_STREQ(url, "");
}

// The tests look at what the host was asked to do through its network journal, which is shared by
// the whole process and therefore cleared before each test.
class ScriptCall : public shoplink::testing::ScratchInstallation {
 protected:
  void SetUp() override {
    ScratchInstallation::SetUp();
    devhost::network::ClearNetworkEvents();
  }
  static std::vector<devhost::network::NetworkEvent> Fetches() {
    std::vector<devhost::network::NetworkEvent> fetches;
    for (const auto& event : devhost::network::NetworkEvents()) {
      // The journal can hold other operations as well, so the fetches are picked out by name;
      // their order is kept, and the tests index into it.
      if (event.operation == "HttpGetToFile") fetches.push_back(event);
    }
    return fetches;
  }
};

// Nothing listens on port 1 of the loopback address, so each call fails at
// once; the host's journal shows the scheme it was given.
TEST_F(ScriptCall, PassesTheSchemeAsANumberAndTheUrlWithoutOne) {
  shoplink::config::ShopSettings settings = ThreeServerSets();
  SetText(settings.SerwerWWW, "127.0.0.1:1");
  // An answer left from an earlier run is put in place first. Since the call then fails, the file
  // can be missing at the end only if the old answer was removed.
  WriteFile("impre.txt", "OK stale\n");
  // The HTTPS call comes first, so it is fetches[0] below. The journal shows the key as asterisks.
  settings.CzyHTTPS = 1;
  EXPECT_EQ(transport::CallShopScript("/import.php", "impre.txt", settings, 1), 0);
  settings.CzyHTTPS = 0;
  EXPECT_EQ(transport::CallShopScript("/import.php", "impre.txt", settings, 1), 0);
  const auto fetches = Fetches();
  ASSERT_EQ(fetches.size(), 2u);
  EXPECT_EQ(fetches[0].target, "https://127.0.0.1:1/katalog_skryptow//import.php?authKey=*** -> impre.txt");
  EXPECT_EQ(fetches[1].target, "http://127.0.0.1:1/katalog_skryptow//import.php?authKey=*** -> impre.txt");
  EXPECT_FALSE(fetches[0].ok);
  EXPECT_FALSE(Exists("impre.txt")) << "a failed call leaves no answer to be taken for its own";
}

TEST_F(ScriptCall, AUrlThatWouldNotFitIsNeverFetched) {
  shoplink::config::ShopSettings settings = ThreeServerSets();
  // Host and directory take 34 characters and this path 450, so the URL is past the 459 limit even
  // before the key is added.
  const std::string path = "/change_status.php?id=1&uwagi=" + std::string(420, 'u');
  EXPECT_EQ(transport::CallShopScript(path.c_str(), "chstatus.txt", settings, 1), 0);
  EXPECT_TRUE(Fetches().empty());
}

// A server that takes the connection and never answers: the host gives up at
// the time limit it was given.
TEST_F(ScriptCall, TheHostGivesUpAtTheTimeLimit) {
  int server = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  // The port is left at 0, so the system picks a free one, and getsockname below reads which it
  // was. Tests running side by side therefore do not compete for a fixed port.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A listening socket completes connections without accept being called, so the client connects
  // and then waits for an answer that does not come.
  ASSERT_EQ(listen(server, 1), 0);
  socklen_t length = sizeof address;
  getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string url = "127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/import.php";
  // The host function is called directly, because this test needs its own limit of 200, a value
  // CallShopScript has no parameter for.
  EXPECT_EQ(shoplink::host::HttpGetToFile(url.c_str(), "impre.txt", 0, 0, transport::kSchemeHttp, 200), 0);
  close(server);
  const auto fetches = Fetches();
  ASSERT_EQ(fetches.size(), 1u);
  // rfind with position 0 tests for a prefix only, so any detail after these words does not
  // matter.
  EXPECT_EQ(fetches[0].reason.rfind("the time limit passed", 0), 0u) << fetches[0].reason;
  EXPECT_FALSE(Exists("impre.txt"));
}

}  // namespace
