// Every section of this writer family, written from the demo store into one
// framed document, parses as well-formed UTF-8 XML, for the standard profile
// and one with the customers' additional fields.
#include <gtest/gtest.h>

#include <string>

#include "catalog/sections/category_writer.h"
#include "catalog/sections/customer_writer.h"
#include "catalog/sections/groups_writer.h"
#include "catalog/sections/individual_prices_writer.h"
#include "catalog/sections/promotions_writer.h"
#include "catalog/sections/size_chart_writer.h"
#include "catalog/sections/substitutes_writer.h"
#include "devhost/core/host_state.h"
#include "devhost/core/installation.h"
#include "devhost/core/store/store.h"
#include "frame/installation_profile.h"
#include "section_fixture.h"
#include "text/utf_text_writer.h"

namespace {

using namespace shoplink::catalog;
using shoplink::testing::SectionWriterTest;
using shoplink::testing::XmlElement;
namespace text = shoplink::text;

// Pins the host's date for the run and puts back the two settings the test changes, the date and
// the installation profile, so tests that run later in the same process do not inherit them.
class SectionDemo : public SectionWriterTest {
 protected:
  void SetUp() override {
    SectionWriterTest::SetUp();
    // Saved after the base SetUp, so TearDown restores whatever value the installation had at that
    // point.
    previous_today_ = devhost::Options().today;
    devhost::Options().today = "20240315";  // the promotions do not depend on the calendar
  }
  // Undoes its own changes first and the base class last, the reverse of SetUp; the base then
  // checks for leaked cursors and scans.
  void TearDown() override {
    devhost::Options().today = previous_today_;
    shoplink::frame::ResetInstallationProfileForTesting();
    SectionWriterTest::TearDown();
  }

 private:
  std::string previous_today_;
};

TEST_F(SectionDemo, DemoStoreGivesAWellFormedDocument) {
  std::string error;
  ASSERT_TRUE(devhost::CreateDemoInstallation(folder_.string(), &error)) << error;
  ASSERT_TRUE(devhost::store::LoadActiveStore("store", &error)) << error;
  for (int profile : {0, 48}) {
    SCOPED_TRACE("profile " + std::to_string(profile));
    shoplink::frame::SetInstallationProfileForTesting(profile);
    // Filled through the reference captures below with the counts the two writers return, then
    // compared with the parsed elements.
    int customers = 0, promotions = 0;
    const std::string document = Written([&](shoplink::host::HostFile* file) {
      text::DataDocumentFrame::WriteHeader(file);
      // A writer such as WriteCategories gives a run of sibling elements without a parent, so each
      // run gets its own element here.
      auto section = [&](const char* name, auto writer) {
        text::_fprintfUTF<"<%s>\n">(file, name);
        writer(file);
        text::_fprintfUTF<"</%s>\n">(file, name);
      };
      section("grupy", WriteGroups);
      section("kategorie", WriteCategories);
      section("rozmiarowka", WriteSizeChart);
      section("zamienniki", WriteSubstitutes);
      section("Kontrahenci", [&](shoplink::host::HostFile* f) { customers = WriteCustomers(f); });
      section("promocje", [&](shoplink::host::HostFile* f) { promotions = WritePromotions(f); });
      WriteIndividualPrices(file);
      text::DataDocumentFrame::WriteFooter(file);
    });
    XmlElement root;
    ASSERT_TRUE(shoplink::testing::ParseXml(document, &root, &error)) << error;
    EXPECT_TRUE(shoplink::testing::IsValidUtf8(document));
    // Six wrapped sections and the element WriteIndividualPrices writes without a wrapper.
    ASSERT_EQ(root.children.size(), 7u);
    // An empty section would still be well-formed, so the demo store has to feed all seven.
    for (const XmlElement& part : root.children) EXPECT_FALSE(part.children.empty()) << part.name;
    // Children follow the order of the calls above: 4 is Kontrahenci, 5 is promocje.
    EXPECT_EQ(static_cast<std::size_t>(customers), root.children[4].children.size());
    EXPECT_EQ(static_cast<std::size_t>(promotions), root.children[5].children.size());
  }
}

}  // namespace
