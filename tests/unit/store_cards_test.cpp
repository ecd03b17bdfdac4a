// Stock cards through the plug-in's wrappers, in the order the expiry date
// reads them: the card file's name, the opening with the host's callback,
// the entries in table 51's buffer, and every file closed again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "devhost/core/host_files.h"
#include "devhost/core/operations.h"
#include "devhost/core/store/store.h"
#include "frame/host_api.h"
#include "scratch_installation.h"

namespace {

namespace host = shoplink::host;

// Values lie at offsets such as 237 that need not be aligned for T, so the bytes are copied out
// instead of read through a cast pointer. T must be trivially copyable, and offset plus its size
// must stay inside the buffer.
template <typename T>
T At(const unsigned char* bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

// The three entries differ on purpose: the first has an expiry date and no flag, the second has no
// date and does not count, the third has a date that its own has_expiry = 0 overrules.
constexpr const char* kCard = R"(# the newest entry last
[entry]
date = 2024-01-10
document = PZ 1/2024
quantity = 20
expiry = 2025-03-31

[entry]
document = INW 1/2024
adjustment = -1.5
counts = 0

[entry]
document = PZ 7/2024
quantity = 10
expiry = 2025-09-30
has_expiry = 0
)";

class StoreCards : public shoplink::testing::ScratchInstallation {
 protected:
  // The base set-up runs before the relative paths are used. If the ASSERT fails, gtest skips the
  // test body but still calls TearDown.
  void SetUp() override {
    ScratchInstallation::SetUp();
    std::filesystem::create_directories("store/cards");
    WriteFile("store/cards/MMM0100042.KAR", kCard);
    std::string error;
    ASSERT_TRUE(devhost::store::LoadActiveStore("store", &error)) << error;
  }
  void TearDown() override {
    // The active store is shared state outside the fixture, so it is dropped here before the base
    // class takes the installation down.
    devhost::store::SetActiveStore(nullptr);
    ScratchInstallation::TearDown();
  }
};

TEST_F(StoreCards, EntriesReachTableFiftyOnesBufferAndEverythingIsClosed) {
  host::TableDescriptor* cards = host::GetTable(51);
  ASSERT_NE(cards, nullptr);
  char path[300];
  // The number 42 is padded to five digits and the 1 to two, which gives MMM, 01, 00042 and then
  // the extension.
  ASSERT_EQ(host::InitCardFileName(42, 1, path, "MMM", ".KAR", 107, 5), 1);
  EXPECT_STREQ(path, "store/cards/MMM0100042.KAR");
  EXPECT_EQ(host::CheckFileAccess(path), 0);

  // Starting at -1 proves that the call itself wrote the count.
  std::int32_t count = -1;
  void* card = host::OpenCardFile(5, path, cards, &count, host::CardFileCallback(), 0, 0, 0);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(count, 3) << "the host's own callback keeps every entry";
  void* set = nullptr;
  void* work = nullptr;
  void* handle = host::LoadCardEntries(path, count, &set, &work, 0, 0, 0, 0);
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(set, nullptr);

  // This points at table 51's own buffer, so every successful read below shows through the same
  // pointer and replaces the entry before it.
  const unsigned char* entry = host::RecordBufferOf(cards);
  ASSERT_EQ(host::ReadCardEntry(set, 2, cards, 0, card), 1);
  EXPECT_EQ(At<std::int32_t>(entry, 170), 10000);
  EXPECT_EQ(entry[136], 0) << "has_expiry = 0 wins over the date";
  EXPECT_STREQ(reinterpret_cast<const char*>(entry + 237), "20250930");
  EXPECT_EQ(At<std::int32_t>(entry, 428), 1) << "an entry counts unless it says otherwise";
  // Entry 1 is read straight after a dated one, so the empty text at 237 shows that nothing of the
  // previous entry is left in the shared buffer. Its adjustment of -1.5 is kept in thousandths, as
  // -1500.
  ASSERT_EQ(host::ReadCardEntry(set, 1, cards, 0, card), 1);
  EXPECT_EQ(At<std::int32_t>(entry, 174), -1500);
  EXPECT_EQ(At<std::int32_t>(entry, 428), 0);
  EXPECT_EQ(entry[237], 0);
  // The result is kept because CloseCardEntries takes it as its first argument.
  int last = host::ReadCardEntry(set, 0, nullptr, 0, card);
  ASSERT_EQ(last, 1) << "a null descriptor reads into table 51's own buffer";
  EXPECT_EQ(entry[136], 1) << "an entry with an expiry date carries it";
  EXPECT_STREQ(reinterpret_cast<const char*>(entry + 237), "20250331");
  EXPECT_STREQ(reinterpret_cast<const char*>(entry + 9), "PZ 1/2024");
  // Positions run from 0 to count - 1, in file order; 3 and -1 lie just outside and give 0.
  EXPECT_EQ(host::ReadCardEntry(set, 3, cards, 0, card), 0);
  EXPECT_EQ(host::ReadCardEntry(set, -1, cards, 0, card), 0);

  EXPECT_EQ(devhost::OpenHostFileCount(), 2u);
  host::CloseCardEntries(last, &set, &card, &work);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(card, nullptr);
  EXPECT_EQ(work, nullptr);
  // The fixture checks that no host file is left open.
}

// The cast to HostProc hides this signature from the compiler, so the calling convention and
// parameters must match by hand. A non-zero result keeps the entry.
std::int32_t SHOPLINK_HOSTCALL KeepCountingEntries(void*, void* entry) {
  return At<std::int32_t>(static_cast<const unsigned char*>(entry), 428) != 0;
}

TEST_F(StoreCards, TheCallbackChoosesTheEntries) {
  char path[300];
  host::InitCardFileName(42, 1, path, "MMM", ".KAR", 107, 5);
  std::int32_t count = 0;
  void* card = host::OpenCardFile(5, path, host::GetTable(51), &count,
                                  reinterpret_cast<shoplink::frame::HostProc>(&KeepCountingEntries), 0, 0, 0);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(host::CloseCardFile(&card), 1);
  EXPECT_EQ(card, nullptr);
}

TEST_F(StoreCards, AFileHolderMayCloseTheCardFirst) {
  char path[300];
  host::InitCardFileName(42, 1, path, "MMM", ".KAR", 107, 5);
  std::int32_t count = 0;
  void* card = host::OpenCardFile(5, path, host::GetTable(51), &count, host::CardFileCallback(), 0, 0, 0);
  ASSERT_NE(card, nullptr);
  devhost::FileHolder holder;
  torlen_InitFileHolder(&holder, static_cast<devhost::HostFile*>(card));
  torlen_DestroyFileHolder(&holder);
  // The close after the holder is gone must still answer 1; a further one answers 0.
  EXPECT_EQ(host::CloseCardFile(&card), 1);
  EXPECT_EQ(host::CloseCardFile(&card), 0) << "closed already";
}

TEST_F(StoreCards, MissingAndBrokenCards) {
  char path[300];
  ASSERT_EQ(host::InitCardFileName(7, 1, path, "MMM", ".KAR", 107, 5), 1);
  EXPECT_STREQ(path, "store/cards/MMM0100007.KAR");
  EXPECT_NE(host::CheckFileAccess(path), 0);
  // A count of 5 left from before must be reset to 0 when the opening fails.
  std::int32_t count = 5;
  EXPECT_EQ(host::OpenCardFile(5, path, host::GetTable(51), &count, host::CardFileCallback(), 0, 0, 0), nullptr);
  EXPECT_EQ(count, 0);
  void* set = nullptr;
  void* work = nullptr;
  EXPECT_EQ(host::LoadCardEntries(path, 1, &set, &work, 0, 0, 0, 0), nullptr);

  WriteFile(path, "[entry]\nquantity = lots\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(host::OpenCardFile(5, path, host::GetTable(51), &count, host::CardFileCallback(), 0, 0, 0), nullptr);
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("MMM0100007.KAR:2: stock card (table 51), record at line 1: field \"quantity\""),
            std::string::npos)
      << printed;

  // A path that would not fit the host's 260 bytes is not given at all.
  std::string long_prefix(300, 'M');
  EXPECT_EQ(host::InitCardFileName(7, 1, path, long_prefix.c_str(), ".KAR", 107, 5), 0);
  EXPECT_STREQ(path, "");
}

}  // namespace
