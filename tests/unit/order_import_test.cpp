// The order import action by installation profile: what the user sees, the
// definition saved, the script calls, the import runs and the host list.
#include "workflows/order_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "answering_server.h"
#include "devhost/core/host_state.h"
#include "devhost/core/import/import_journal.h"
#include "devhost/core/store/store.h"
#include "frame/installation_profile.h"
#include "scratch_installation.h"
#include "workflows/import_definition.h"
#include "workflows/workflows.h"

namespace {

namespace workflows = shoplink::workflows;
namespace import = devhost::import;
using shoplink::testing::AnsweringServer;

constexpr const char* kOrders = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zamowienia>\n</zamowienia>\n";

// Runs the whole action against local servers and a scratch folder. What it did is read back from
// the journals of saved definitions and import runs, which are process-wide and therefore emptied
// before each test.
class OrderImport : public shoplink::testing::ScratchInstallation {
 protected:
  void SetUp() override {
    ScratchInstallation::SetUp();
    // The pauses take no time in the tests, yet their events still carry the nominal 1000 that the
    // outlines expect.
    devhost::Options().pause_scale = 0;
    devhost::Options().silent = false;
    import::SavedDefinitionCalls().clear();
    import::ImportRunCalls().clear();
    std::string error;
    // A store built from no texts: the action runs with an active store that holds no table data
    // from these tests.
    devhost::store::SetActiveStore(devhost::store::Store::FromTexts({}, ".", &error));
  }
  // The options, the profile and the active store are global, so anything left set here would
  // reach the next test. The base class is torn down last, mirroring SetUp.
  void TearDown() override {
    devhost::Options().silent = false;
    shoplink::frame::ResetInstallationProfileForTesting();
    devhost::store::SetActiveStore(nullptr);
    ScratchInstallation::TearDown();
  }

  // Settings whose first and second web hosts are the two servers.
  void WriteSettings(const std::string& first, const std::string& second) {
    // Both folders end in a slash, which is why the expected request targets contain a double
    // slash before the script name.
    WriteFile("EWIKLO.INI", "[SklepWWW]\r\nSerwerWWW=" + first + "\r\nDirWWW=katalog_skryptow/\r\nSerwerWWW2=" +
                                second + "\r\nDirWWW2=katalog_skryptow2/\r\nAuthKey=klucz\r\n");
  }

  // The profile has to be in place before the action starts. It stays set after the call, until
  // the next Run() or TearDown().
  std::int32_t Run(int profile) {
    shoplink::frame::SetInstallationProfileForTesting(profile);
    return workflows::ImportOrdersFromWeb();
  }

  // The user-interface calls as short lines.
  std::vector<std::string> Outline() const {
    // Covers the events since the test began, not since the last Run(), so a test with several
    // runs has to pick out its own part. Kinds not listed below are dropped without a trace.
    std::vector<std::string> lines;
    for (const devhost::ui::UiEvent& e : UiEventsSinceStart()) {
      if (e.kind == "status") {
        lines.push_back("open " + e.title + ": " + e.text);
      } else if (e.kind == "close-status") {
        lines.push_back("close " + e.title);
      } else if (e.kind == "pause") {
        lines.push_back("pause " + std::to_string(e.number));
      } else if (e.kind == "host-list") {
        lines.push_back("list " + std::to_string(e.number));
      } else if (e.kind == "message") {
        lines.push_back("message: " + e.text);
      } else if (e.kind == "import-summary") {
        lines.push_back("import");
      }
    }
    return lines;
  }
};

const std::vector<std::string> kReadingSettings = {"open Uwaga: Odczytywanie konf. sklepu", "pause 1000",
                                                   "close Uwaga"};
const std::vector<std::string> kSavingDefinition = {"open Uwaga: Zapisywanie konf. sklepu", "pause 1000",
                                                    "close Uwaga"};
// The inner box Uwaga closes before the outer Komunikat; the order of these lines is part of what
// is checked.
const std::vector<std::string> kDownloadAndImport = {"open Komunikat: Import z WWW",
                                                     "pause 1000",
                                                     "open Uwaga: Import uniwersalny",
                                                     "pause 1000",
                                                     "import",
                                                     "close Uwaga",
                                                     "close Komunikat"};

// Appends the parts in the order given, so an expected outline reads in the order the user sees
// it.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<unsigned char> BuiltIn(int profile) {
  workflows::ImportDefinition definition;
  workflows::FillBuiltInImportDefinition(&definition, profile);
  const auto* raw = reinterpret_cast<const unsigned char*>(&definition);
  return {raw, raw + sizeof definition};
}

TEST_F(OrderImport, TheStandardProfileFetchesTheOrdersImportsThemAndOpensList801) {
  // The second host is a loopback port where no test server runs. The standard profile must get by
  // with the first shop alone.
  AnsweringServer shop(kOrders);
  WriteSettings(shop.Host(), "127.0.0.1:1");
  EXPECT_EQ(Run(0), 0);

  EXPECT_EQ(Outline(), Join({kReadingSettings, kSavingDefinition, kDownloadAndImport, {"list 801"}}));
  EXPECT_EQ(shop.Targets(), std::vector<std::string>{"/katalog_skryptow//edi_order.php?authKey=klucz"});
  ASSERT_EQ(import::SavedDefinitionCalls().size(), 1u);
  EXPECT_EQ(import::SavedDefinitionCalls()[0].name, "ImportEwiklo");
  EXPECT_EQ(import::SavedDefinitionCalls()[0].bytes, BuiltIn(0));
  const std::vector<unsigned char> standard = BuiltIn(0);
  // Compares the file on disk as well as the journal entry, so a definition recorded correctly but
  // written differently would fail.
  EXPECT_EQ(ReadFile("definitions/ImportEwiklo.def"), std::string(standard.begin(), standard.end()))
      << "kept byte for byte";
  ASSERT_EQ(import::ImportRunCalls().size(), 1u);
  const import::ImportRunCall& run = import::ImportRunCalls()[0];
  EXPECT_EQ(run.silent, 0);
  EXPECT_EQ(run.definition, "ImportEwiklo");
  EXPECT_EQ(run.mode, 0x20000);
  for (int extra : run.extra) EXPECT_EQ(extra, 0);
  // The journal noted the file's presence at the time of the run. Together with the next check
  // this fixes the order: download, import, delete.
  EXPECT_TRUE(run.order_file_present) << "the import ran on the downloaded file";
  EXPECT_FALSE(Exists("zamowienia.txt")) << "deleted after the import";
}

// The expectations for one profile. The number of modes also gives the expected number of import
// runs and of saved definitions.
struct ProfileCase {
  int profile;
  int script_calls_first;   // on the first shop's server
  int script_calls_second;  // on the second shop's server
  std::vector<int> modes;   // one per import run
  std::vector<std::string> outline;
  bool order_file_left = false;  // a stale "zamowienia.txt" placed before the action
};

TEST_F(OrderImport, ProfilesDifferInRunsShopsModesAndTheList) {
  const auto run = Join({kSavingDefinition, kDownloadAndImport});
  // For an import without a script call: neither the inner box "Import uniwersalny" nor its pause
  // appears.
  const std::vector<std::string> no_download = {"open Komunikat: Import z WWW", "pause 1000", "import",
                                                "close Komunikat"};
  // Profiles 55 and 14 both visit two shops, but 55 opens the list after each import and 14 once
  // at the end. Profiles 126 and 2 import nothing, so the stale order file survives them.
  const ProfileCase cases[] = {
      {55, 1, 1, {0x20000, 0x20000}, Join({kReadingSettings, run, {"list 801"}, run, {"list 801"}})},
      {14, 1, 1, {0xA0000, 0xA0000}, Join({kReadingSettings, run, run, {"list 801"}})},
      {113, 0, 0, {0x20000}, Join({kReadingSettings, kSavingDefinition, no_download, {"list 801"}})},
      {74, 1, 0, {0x20003}, Join({kReadingSettings, run, {"list 24"}})},
      {165, 1, 0, {0x68000}, Join({kReadingSettings, run, {"list 803"}})},
      {223, 1, 0, {0x1}, Join({kReadingSettings, run, {"list 811"}})},
      {126, 0, 0, {}, kReadingSettings, true},
      {2, 0, 0, {}, {"message: Opcja importu nieaktywna"}, true},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile));
    // New servers for each case, so the request counts start at zero and need no subtraction.
    AnsweringServer first(kOrders);
    AnsweringServer second(kOrders);
    WriteSettings(first.Host(), second.Host());
    // Taken after WriteSettings, so a later difference can come only from the action itself.
    const std::string settings_before = ReadFile("EWIKLO.INI");
    // Deleted after every import, also by the profiles that never fetch it.
    WriteFile("zamowienia.txt", "stale");
    import::SavedDefinitionCalls().clear();
    import::ImportRunCalls().clear();
    Run(c.profile);

    EXPECT_EQ(first.Targets().size(), static_cast<std::size_t>(c.script_calls_first));
    EXPECT_EQ(second.Targets().size(), static_cast<std::size_t>(c.script_calls_second));
    // The guard keeps [0] away from the empty list of a profile that does not call the second
    // shop.
    if (c.script_calls_second > 0) {
      EXPECT_EQ(second.Targets()[0], "/katalog_skryptow2//edi_order.php?authKey=klucz");
    }
    std::vector<int> modes;
    for (const import::ImportRunCall& r : import::ImportRunCalls()) modes.push_back(r.mode);
    EXPECT_EQ(modes, c.modes);
    // The same definition before every run.
    EXPECT_EQ(import::SavedDefinitionCalls().size(), c.modes.size());
    for (const auto& saved : import::SavedDefinitionCalls()) EXPECT_EQ(saved.bytes, BuiltIn(c.profile));
    if (c.profile == 2) {
      EXPECT_EQ(ReadFile("EWIKLO.INI"), settings_before) << "the settings are not even loaded";
    } else {
      EXPECT_NE(ReadFile("EWIKLO.INI"), settings_before) << "the settings were loaded, defaults written back";
    }
    EXPECT_EQ(Exists("zamowienia.txt"), c.order_file_left);
    const auto all = Outline();
    // Outline() also holds the earlier cases, so the end of it is compared. Profile 55 gives 25
    // lines and 14 gives 24: after both there are 49, and since starts at index 25. The min keeps
    // the start inside the vector when fewer lines came than expected, which then fails as an
    // ordinary mismatch.
    const std::vector<std::string> since(all.end() - static_cast<long>(std::min(all.size(), c.outline.size())),
                                         all.end());
    EXPECT_EQ(since, c.outline);
  }
}

TEST_F(OrderImport, ASilentHostGetsTheSilentFlagAndNoList) {
  AnsweringServer shop(kOrders);
  WriteSettings(shop.Host(), "127.0.0.1:1");
  // Set after SetUp, which turns the option off; TearDown turns it off again for the tests that
  // follow.
  devhost::Options().silent = true;
  Run(0);
  ASSERT_EQ(import::ImportRunCalls().size(), 1u);
  EXPECT_EQ(import::ImportRunCalls()[0].silent, 1);
  // rfind with position 0 matches at the start of the line alone, so this rejects lines beginning
  // with "list" without tripping over the word elsewhere.
  for (const std::string& line : Outline()) EXPECT_NE(line.rfind("list", 0), 0u) << line;
}

// The download fails: no import runs, nothing is deleted that the failed
// call did not touch, the boxes close and the list is still opened.
TEST_F(OrderImport, AFailedDownloadRunsNoImportAndStillOpensTheList) {
  // Both shops point at a port where no test server runs, so the download cannot succeed whichever
  // shop is asked.
  WriteSettings("127.0.0.1:1", "127.0.0.1:1");
  EXPECT_EQ(Run(0), 0);
  EXPECT_TRUE(import::ImportRunCalls().empty());
  // The definition is saved before the download is tried, so its box appears even though no import
  // follows.
  EXPECT_EQ(Outline(), Join({kReadingSettings,
                             kSavingDefinition,
                             {"open Komunikat: Import z WWW", "pause 1000", "close Komunikat", "list 801"}}));
}

}  // namespace
