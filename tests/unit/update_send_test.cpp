// The update's send step with the network held back: the host's FTP and
// script calls in their order (the connection closed before the script),
// and the boxes, pauses and messages the user saw, for each way a send goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/actions/update_action.h"
#include "devhost/core/host_state.h"
#include "devhost/core/network/network_journal.h"
#include "product_fixture.h"
#include "transport_settings.h"

namespace {

using shoplink::testing::SetText;
using Lines = std::vector<std::string>;

// Both boxes are expected in every row that reaches the FTP server, even when the upload fails,
// because a failure only shows in what follows them. The texts are compared exactly, so the second
// keeps its spelling without Polish letters.
const Lines kConnecting = {"open Komunikat: Otwarcie połączenia FTP",   "pause 200", "close",
                           "open Komunikat: Wyslanie pliku ze stanami", "pause 200", "close"};
// The viewer opens while the third box is still up, so "view" stands before the last "close".
const Lines kAnswer = {"open Uwaga: Pobieranie odpowiedzi z serwera",
                       "pause 1000",
                       "close",
                       "open Uwaga: Konwersja pliku z UTF-8",
                       "pause 1000",
                       "close",
                       "open Uwaga: Pokazanie pliku odpowiedzi impre.txt",
                       "pause 1000",
                       "view impre.txt",
                       "close"};

// A part can be a named list or a braced one, so a single message line can be appended to
// kConnecting in place.
Lines Joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class UpdateSendTest : public shoplink::testing::ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    // The options are shared by reference, so the whole struct is copied before the first change,
    // and TearDown can put every field back.
    previous_ = devhost::Options();
    devhost::Options().hold_network = true;
    // Scaling affects no expected line: the journal still has to report 200 and 1000.
    devhost::Options().pause_scale = 0;
    devhost::Options().silent = false;
    settings_ = shoplink::testing::ThreeServerSets();
    // The leading slash is kept when the address is built, which gives the double slash in
    // "katalog_skryptow//update.php" below.
    SetText(settings_.UpdatePath, "/update.php");
    SetText(settings_.UpdatePath2, "/update2.php");
    // Only upd.xml is written. The rows naming brak.xml rely on that file being absent.
    WriteFile("upd.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<katalog>\n<produkty>\n</produkty>\n</katalog>\n");
  }
  void TearDown() override {
    devhost::Options() = previous_;
    ProductTest::TearDown();
  }

  // The host's network calls, in order: the account connected to and the
  // script called, the other calls by name; a failed call marked so.
  static Lines Network() {
    Lines lines;
    for (const auto& event : devhost::network::NetworkEvents()) {
      std::string line = event.operation + (event.ok ? "" : " failed");
      if (event.operation == "FtpConnect" || event.operation == "HttpGetToFile") line += " " + event.target;
      lines.push_back(line);
    }
    return lines;
  }

  // What the user saw since `from`, as short lines.
  static Lines Outline(std::size_t from) {
    Lines lines;
    const auto& events = devhost::ui::Events();
    // The UI journal is not cleared between rows, so reading starts at the size noted before the
    // send. If nothing was added, the outline is empty, as profile 230 expects.
    for (std::size_t i = from; i < events.size(); ++i) {
      const devhost::ui::UiEvent& e = events[i];
      if (e.kind == "status") {
        lines.push_back("open " + e.title + ": " + e.text);
        // The style is checked here because the outline line does not carry it.
        EXPECT_EQ(e.style, 0x200) << e.text;
      } else if (e.kind == "pause") {
        lines.push_back("pause " + std::to_string(e.number));
      } else if (e.kind == "close-status") {
        lines.push_back("close");
      } else if (e.kind == "message") {
        lines.push_back("message: " + e.text);
      } else if (e.kind == "view-file") {
        lines.push_back("view " + e.title);
      } else {
        // Kinds without a short form are still listed, so an unexpected event breaks the
        // comparison instead of vanishing.
        lines.push_back(e.kind + " " + e.title + ": " + e.text);
      }
    }
    return lines;
  }

  devhost::HostOptions previous_;
};

TEST_F(UpdateSendTest, HostCallsInTheirOrder) {
  // The accounts differ in user, host, port, directory and mode, so using the wrong server set
  // changes the line.
  const std::string account1 = "FtpConnect ftp://user1@ftp1.example.com:2121/path_ftp/ (passive) (held back)";
  const std::string account2 = "FtpConnect ftp://user2@ftp2.example.com/path_ftp2/ (active) (held back)";
  const std::string script1 =
      "HttpGetToFile http://www1.example.com/katalog_skryptow//update.php?authKey=*** -> impre.txt";
  const std::string script2 =
      "HttpGetToFile http://www2.example.com/katalog_skryptow2//update2.php?authKey=*** -> impre.txt";
  // The two brak.xml rows form a pair: after the same failed upload and disconnect, profile 0
  // stops with a message, while profile 42 still calls the script and shows no message.
  const struct {
    const char* what;
    int profile;
    int set;
    const char* file;  // a missing file fails the upload
    Lines network;
    Lines outline;
  } cases[] = {
      {"sent, closed before the script",
       0,
       1,
       "upd.xml",
       {"FtpReset", account1, "FtpPutFile", "FtpDisconnect", script1},
       Joined({kConnecting, kAnswer})},
      {"server set 2",
       0,
       2,
       "upd.xml",
       {"FtpReset", account2, "FtpPutFile", "FtpDisconnect", script2},
       Joined({kConnecting, kAnswer})},
      {"a failed upload ends the send",
       0,
       1,
       "brak.xml",
       {"FtpReset", account1, "FtpPutFile failed", "FtpDisconnect"},
       Joined({kConnecting, {"message: Nieudane polaczenie z serwerem FTP"}})},
      {"profile 42 goes on",
       42,
       1,
       "brak.xml",
       {"FtpReset", account1, "FtpPutFile failed", "FtpDisconnect", script1},
       Joined({kConnecting, kAnswer})},
      {"profile 99's second shop only runs its script", 99, 2, "upd.xml", {script2}, kAnswer},
      {"profile 154's first shop uploads",
       154,
       1,
       "upd.xml",
       {"FtpReset", account1, "FtpPutFile", "FtpDisconnect", script1},
       Joined({kConnecting, kAnswer})},
      {"profile 230 keeps the document", 230, 1, "upd.xml", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Profile(c.profile);
    // Network() reads the whole journal, so calls left from the previous row would be counted in
    // this one.
    devhost::network::ClearNetworkEvents();
    const std::size_t from = devhost::ui::Events().size();
    shoplink::catalog::SendUpdateDocument(c.file, c.set, settings_);
    EXPECT_EQ(Network(), c.network);
    EXPECT_EQ(Outline(from), c.outline);
    // The held-back script call leaves no answer file, even in rows whose outline shows it being
    // viewed.
    EXPECT_FALSE(Exists("impre.txt"));
  }
}

}  // namespace
