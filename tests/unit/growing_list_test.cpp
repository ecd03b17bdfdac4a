// The growing lists of images and described products.
#include "text/growing_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "devhost/core/host_memory.h"
#include "scratch_installation.h"

namespace {

namespace text = shoplink::text;

// Drives the two growing lists, images to upload and products already described, through adding,
// refusing, growing, failing and releasing. Each test starts with its own empty pair of lists,
// fills them through the add functions and checks the returned flag together with the count, the
// capacity and the stored texts. Running out of memory ends the process, so that case is played in
// a child process and judged from its exit code and transcript.
class GrowingLists : public shoplink::testing::ScratchInstallation {
 public:
  // GoogleTest calls this even when an ASSERT leaves the test body early, so the lists are
  // released here and not at the end of each test. A list that a test has already released may be
  // released again.
  void TearDown() override {
    text::ReleaseList(&images_);
    text::ReleaseList(&products_);
    ScratchInstallation::TearDown();
  }
  // Public because the failure cases below are plain functions that reach the lists through a
  // GrowingLists pointer.
  text::ImageUploadList images_;
  text::DescribedProductSet products_;
};

// The local path alone is the key and its letter case counts: the same path with another remote
// name is refused, while "Kubek.jpg" beside "kubek.jpg" is a second entry.
TEST_F(GrowingLists, AnImageIsListedOnceAndKeepsItsFirstRemoteName) {
  EXPECT_TRUE(text::AddImageUpload(&images_, "C:\\foto\\kubek.jpg", "kubek.jpg"));
  EXPECT_FALSE(text::AddImageUpload(&images_, "C:\\foto\\kubek.jpg", "inny.jpg"));
  EXPECT_TRUE(text::AddImageUpload(&images_, "C:\\foto\\Kubek.jpg", "Kubek.jpg"));
  ASSERT_EQ(images_.count, 2);
  EXPECT_EQ(images_.capacity, 1000);
  EXPECT_STREQ(images_.items[0].local_path, "C:\\foto\\kubek.jpg");
  EXPECT_STREQ(images_.items[0].remote_name, "kubek.jpg");
  EXPECT_STREQ(images_.items[1].remote_name, "Kubek.jpg");
}

TEST_F(GrowingLists, TheCapacityGrowsByAThousandThenByHalf) {
  // The capacity once the list holds more than each bound.
  const std::pair<int, int> steps[] = {{0, 1000}, {1000, 2000}, {2000, 3000}, {3000, 4500}, {4500, 6750}};
  // Carries over from step to step, so each bound is passed by one item: 1001 images need 2000
  // places, and 3001 need 3000 + 1500 = 4500.
  int added = 0;
  for (const auto& [bound, capacity] : steps) {
    for (; added <= bound; ++added) {
      const std::string path = "C:\\foto\\" + std::to_string(added) + ".jpg";
      // The prefix "C:\foto\" has 8 characters, so the pointer moved by 8 is the bare file name,
      // such as "4500.jpg".
      ASSERT_TRUE(text::AddImageUpload(&images_, path.c_str(), path.c_str() + 8));
    }
    EXPECT_EQ(images_.capacity, capacity) << "after " << added << " images";
  }
  EXPECT_EQ(images_.count, 4501);
  EXPECT_STREQ(images_.items[4500].remote_name, "4500.jpg");
  EXPECT_STREQ(images_.items[0].remote_name, "0.jpg");
}

TEST_F(GrowingLists, TextsLongerThanTheirFieldsAreRefused) {
  // The longest texts accepted; one character more in either of them refuses the whole entry and
  // leaves the count at 1.
  const std::string path_limit(319, 'p'), name_limit(259, 'n');
  EXPECT_TRUE(text::AddImageUpload(&images_, path_limit.c_str(), name_limit.c_str()));
  EXPECT_FALSE(text::AddImageUpload(&images_, (path_limit + "p").c_str(), "a.jpg"));
  EXPECT_FALSE(text::AddImageUpload(&images_, "b.jpg", (name_limit + "n").c_str()));
  ASSERT_EQ(images_.count, 1);
  EXPECT_EQ(std::string(images_.items[0].local_path), path_limit);
  EXPECT_EQ(std::string(images_.items[0].remote_name), name_limit);
}

TEST_F(GrowingLists, AProductIsDescribedOnce) {
  EXPECT_TRUE(text::AddDescribedProduct(&products_, "AB.12"));
  EXPECT_FALSE(text::AddDescribedProduct(&products_, "AB.12"));
  EXPECT_TRUE(text::AddDescribedProduct(&products_, "AB.13"));
  const std::string key_limit(19, 'k');
  EXPECT_TRUE(text::AddDescribedProduct(&products_, key_limit.c_str()));
  EXPECT_FALSE(text::AddDescribedProduct(&products_, key_limit.c_str()));
  EXPECT_EQ(products_.count, 3);
  // A key too long to remember is never reported as described.
  const std::string too_long(20, 'k');
  // True both times although nothing is stored: a 20-character key counts as new on every call,
  // while one of 19 is remembered.
  EXPECT_TRUE(text::AddDescribedProduct(&products_, too_long.c_str()));
  EXPECT_TRUE(text::AddDescribedProduct(&products_, too_long.c_str()));
  EXPECT_EQ(products_.count, 3);
}

// Past the index's first sizes (it doubles at half full), every key is still
// found, and a path already listed keeps its first remote name.
TEST_F(GrowingLists, EveryKeyIsFoundAfterTheIndexGrew) {
  for (int i = 0; i < 3000; ++i) {
    const std::string key = "K" + std::to_string(i);
    ASSERT_TRUE(text::AddDescribedProduct(&products_, key.c_str())) << key;
    ASSERT_TRUE(text::AddImageUpload(&images_, (key + ".jpg").c_str(), "first.jpg")) << key;
  }
  // The second pass starts only after all growth, so keys added while the index was small are
  // looked up in the grown one.
  for (int i = 0; i < 3000; ++i) {
    const std::string key = "K" + std::to_string(i);
    EXPECT_FALSE(text::AddDescribedProduct(&products_, key.c_str())) << key;
    EXPECT_FALSE(text::AddImageUpload(&images_, (key + ".jpg").c_str(), "second.jpg")) << key;
  }
  EXPECT_EQ(products_.count, 3000);
  EXPECT_EQ(images_.count, 3000);
  EXPECT_STREQ(images_.items[2999].remote_name, "first.jpg");
}

// The host's FatalError ends the process, so the failure runs in a child
// process whose transcript tells what the user saw.
TEST_F(GrowingLists, AFailedGrowthIsReportedAndEndsTheWork) {
  const std::string transcript = (folder_ / "ui.jsonl").string();
  struct Case {
    const char* name;
    void (*fill_and_fail)(GrowingLists*);
  };
  const Case cases[] = {
      {"images",
       [](GrowingLists* test) {
         devhost::ScopedFailingAllocation fail(1);
         text::AddImageUpload(&test->images_, "a.jpg", "a.jpg");
       }},
      {"products grown once",
       [](GrowingLists* test) {
         // A thousand products fill the first capacity, so the next one must allocate. The failure
         // is set up after the filling, which needs allocations of its own.
         for (int i = 0; i < 1000; ++i) text::AddDescribedProduct(&test->products_, std::to_string(i).c_str());
         devhost::ScopedFailingAllocation fail(1);
         text::AddDescribedProduct(&test->products_, "nowy");
       }},
  };
  for (const Case& c : cases) {
    // The child works on a copy of the lists, so those of this process stay empty for the next
    // case. If the failed allocation went unnoticed, the child would leave with 0 instead of 86.
    EXPECT_EXIT(
        {
          devhost::Options().transcript_path = transcript;
          c.fill_and_fail(this);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(86), "")
        << c.name;
    const std::string lines = ReadFile(transcript);
    const std::size_t message = lines.find(
        "{\"kind\":\"message\",\"title\":\"\",\"text\":\"Brak pamieci na wykonanie operacji we wtyczce "
        "Sklep internetowy\"");
    const std::size_t fatal = lines.find("{\"kind\":\"fatal-error\"");
    EXPECT_NE(message, std::string::npos) << c.name << ": " << lines;
    EXPECT_NE(fatal, std::string::npos) << c.name << ": " << lines;
    // The user must see the message before the fatal error, which ends the process.
    EXPECT_LT(message, fatal) << c.name;
    EXPECT_NE(lines.find("\"number\":1472", fatal), std::string::npos) << c.name;
  }
}

TEST_F(GrowingLists, ReleaseFreesAndEmpties) {
  // Compared with a starting count, so blocks that were live before the test do not matter.
  const std::size_t blocks = devhost::LiveBlockCount();
  text::AddImageUpload(&images_, "a.jpg", "a.jpg");
  EXPECT_GT(devhost::LiveBlockCount(), blocks);  // the array and its index
  text::ReleaseList(&images_);
  EXPECT_EQ(devhost::LiveBlockCount(), blocks);
  EXPECT_EQ(images_.items, nullptr);
  EXPECT_EQ(images_.capacity, 0);
  EXPECT_EQ(images_.count, 0);
  text::ReleaseList(&images_);  // an empty list: nothing to free
}

}  // namespace
