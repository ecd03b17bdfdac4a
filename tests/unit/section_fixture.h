// Test support for the section and customer writers: a scratch installation
// with a store made from file texts (docs/store.md), a writer run into a
// document of its own, and the document read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devhost/core/scans.h"
#include "devhost/core/store/store.h"
#include "frame/host_api.h"
#include "scratch_installation.h"
#include "text/utf_text_writer.h"
#include "xml_document.h"

namespace shoplink::testing {

class SectionWriterTest : public ScratchInstallation {
 protected:
  using StoreFiles = std::vector<std::pair<std::string, std::string>>;

  void SetUp() override {
    ScratchInstallation::SetUp();
    live_cursors_ = devhost::LiveCursorCount();
  }
  void TearDown() override {
    EXPECT_EQ(devhost::LiveCursorCount(), live_cursors_) << "a cursor was not destroyed";
    EXPECT_EQ(devhost::OpenScanCount(), 0u) << "a scan was not closed";
    devhost::store::SetActiveStore(nullptr);
    ScratchInstallation::TearDown();
  }

  // Makes the store of `files` the host's.
  static void UseStore(const StoreFiles& files) {
    std::string error;
    std::shared_ptr<devhost::store::Store> store = devhost::store::Store::FromTexts(files, "store", &error);
    ASSERT_TRUE(store) << error;
    devhost::store::SetActiveStore(store);
  }

  // The records of a table of the active store, for tests that put bytes
  // into a record that no store file could hold.
  static std::vector<devhost::store::StoredRecord>& Records(int table) {
    return devhost::store::ActiveStore()->table(table)->records;
  }

  // Runs `writer` on a fresh document and returns what it wrote (UTF-8).
  static std::string Written(const std::function<void(host::HostFile*)>& writer) {
    host::HostFile* file = text::OpenTextFile("section.xml", "wt");
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    writer(file);
    host::FileClose(file);
    return ReadFile("section.xml");
  }

  // The elements of a written fragment, read back by the XML parser; a
  // fragment that does not parse fails the test.
  static std::vector<XmlElement> Parsed(const std::string& fragment) {
    std::vector<XmlElement> elements;
    std::string error;
    EXPECT_TRUE(ParseFragment(fragment, &elements, &error)) << error << "\n" << fragment;
    EXPECT_TRUE(IsValidUtf8(fragment));
    return elements;
  }

 private:
  std::size_t live_cursors_ = 0;
};

}  // namespace shoplink::testing
