// Test support for the product export: a scratch installation with a store
// of its own (section_fixture.h), product records built in a local buffer,
// the installation profile set per test, and the status boxes balanced.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/record/product_data.h"
#include "catalog/record/product_record.h"
#include "config/shop_settings.h"
#include "devhost/core/codepage.h"
#include "devhost/core/ui/transcript.h"
#include "frame/installation_profile.h"
#include "section_fixture.h"
#include "text/growing_list.h"

namespace shoplink::testing {

// A UTF-8 text as host text.
inline std::string HostText(const std::string& utf8) { return devhost::Utf8ToHost(utf8); }

class ProductTest : public SectionWriterTest {
 protected:
  void SetUp() override {
    SectionWriterTest::SetUp();
    events_ = devhost::ui::Events().size();
    std::strcpy(settings_.KatalogObrazkow, "obrazki/");
    std::strcpy(settings_.KatalogOpisow, "opisy/");
    std::strcpy(settings_.localImgDir, "lokalne/");
    std::filesystem::create_directories("obrazki");
    std::filesystem::create_directories("opisy");
    std::filesystem::create_directories("lokalne");
    UseStore({{"warehouses.txt", "[warehouse]\nnumber = 1\n"}});
  }
  void TearDown() override {
    EXPECT_EQ(StatusBoxes("status"), StatusBoxes("close-status")) << "a status box was left open";
    text::ReleaseList(&images_);
    text::ReleaseList(&described_);
    frame::ResetInstallationProfileForTesting();
    SectionWriterTest::TearDown();
  }

  static void Profile(int profile) { frame::SetInstallationProfileForTesting(profile); }

  // Status boxes of that kind ("status", "close-status") shown since the
  // test began.
  long StatusBoxes(const std::string& kind) const {
    long count = 0;
    const auto& events = devhost::ui::Events();
    for (std::size_t i = events_; i < events.size(); ++i) count += events[i].kind == kind ? 1 : 0;
    return count;
  }

  // Runs the collector on `record` of `warehouse` into data_.
  void Collect(std::int16_t warehouse = 1) {
    data_ = catalog::ProductData{};
    data_.description_text = description_.data();
    catalog::CollectProductData(record_, warehouse, &images_, &described_, settings_, &data_);
  }

  alignas(8) unsigned char bytes_[catalog::kProductRecordSize] = {};
  catalog::ProductRecord record_{bytes_};
  config::ShopSettings settings_{};
  std::vector<char> description_ = std::vector<char>(catalog::kDescriptionTextSize);
  catalog::ProductData data_{};
  text::ImageUploadList images_;
  text::DescribedProductSet described_;

 private:
  std::size_t events_ = 0;
};

}  // namespace shoplink::testing
