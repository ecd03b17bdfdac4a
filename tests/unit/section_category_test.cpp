// The category tree: levels, parents, generated ids, order and slugs, and
// the writer's out-of-memory path.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/sections/category_writer.h"
#include "devhost/core/host_memory.h"
#include "devhost/core/ui/transcript.h"
#include "section_fixture.h"

namespace {

using namespace shoplink::catalog;
using shoplink::testing::SectionWriterTest;
using shoplink::testing::XmlElement;

using Code = std::array<std::int16_t, 5>;

struct Category {
  Code code;
  std::int16_t id;
};

// Category records as the host lays them out, one after the other.
std::vector<unsigned char> Records(const std::vector<Category>& categories) {
  std::vector<unsigned char> bytes(235 * categories.size());
  for (std::size_t i = 0; i < categories.size(); ++i) {
    unsigned char* record = bytes.data() + 235 * i;
    std::memcpy(record + 121, categories[i].code.data(), 10);
    std::memcpy(record + 131, &categories[i].id, 2);
  }
  return bytes;
}

TEST(CategoryLevel, CountsTheLeadingParts) {
  const std::pair<Code, int> cases[] = {
      {{5, 0, 0, 0, 0}, 0}, {{5, 3, 0, 0, 0}, 1}, {{5, 3, 2, 0, 0}, 2},
      {{5, 3, 2, 1, 0}, 3}, {{5, 3, 2, 1, 4}, 0},  // all parts set: level 0
      {{5, 0, 2, 0, 0}, 0},                        // a gap ends the level
  };
  for (const auto& [code, level] : cases) {
    EXPECT_EQ(CategoryLevel(Records({{code, 1}}).data()), level) << code[0] << code[1] << code[2] << code[3] << code[4];
  }
}

TEST(CategoryParents, ClearsThePartBeforeTheFirstZero) {
  const std::vector<Category> tree = {
      {{5, 0, 0, 0, 0}, 12}, {{5, 3, 0, 0, 0}, 20}, {{5, 3, 2, 0, 0}, 30},
      {{5, 3, 2, 1, 0}, 40}, {{5, 3, 2, 1, 4}, 50}, {{6, 1, 0, 0, 0}, 60},  // 6 has no top category
      {{5, 0, 0, 0, 0}, 13},                                                // a second (5): the first one counts
      {{5, 3, 0, 7, 0}, 70},                                                // part 2 zero: parent (5,0,0,7,0)
  };
  const std::vector<unsigned char> records = Records(tree);
  const int count = static_cast<int>(tree.size());
  CategoryParents parents;
  ASSERT_TRUE(parents.Index(records.data(), count));
  const std::int16_t expected[] = {0, 12, 20, 30, 40, 0, 0, 0};
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(parents.ParentOf(i), expected[i]) << "record " << i;
  }
}

class CategoryWriter : public SectionWriterTest {};

TEST_F(CategoryWriter, TopCategoryAndChildWithGeneratedId) {
  UseStore({{"categories.txt",
             "[category]\nname = Dziecko\ncode = 5.3\n[category]\nname = Kawa\ncode = 5\nid = 12\n"
             "[category]\nname = Nie kategoria\ncode = 0.4\nid = 9\n"},
            {"dictionaries.txt", "[dictionary 103]\n12 = Kawa Ziarnista\n"}});
  const std::string written = Written(WriteCategories);
  EXPECT_EQ(written,
            "<Kategoria id=\"12\" nazwa=\"Kawa\" nadrzedna=\"0\" poziom=\"0\" slug=\"kawa-ziarnista\"/>\n"
            "<Kategoria id=\"4000\" nazwa=\"Dziecko\" nadrzedna=\"12\" poziom=\"1\" slug=\"KAT_GLOWNA\"/>\n");
  Parsed(written);
}

// Ids are given in reading order (the order of index 19), before sorting:
// the level-1 category read first gets 4000 although it is written last.
TEST_F(CategoryWriter, GeneratedIdsFollowTheReadingOrder) {
  UseStore(
      {{"categories.txt",
        "[category]\nname = X\ncode = 1.1\n[category]\nname = Y\ncode = 2\n[category]\nname = Z\ncode = 9.9.9\n"}});
  const std::vector<XmlElement> elements = Parsed(Written(WriteCategories));
  ASSERT_EQ(elements.size(), 3u);
  // Index 19 reads by code: X (1.1), Y (2), Z (9.9.9); written by level.
  EXPECT_EQ(elements[0]["nazwa"], "Y");
  EXPECT_EQ(elements[0]["id"], "4001");
  EXPECT_EQ(elements[0]["slug"], "4001");
  EXPECT_EQ(elements[1]["nazwa"], "X");
  EXPECT_EQ(elements[1]["id"], "4000");
  EXPECT_EQ(elements[1]["slug"], "KAT_GLOWNA");
  EXPECT_EQ(elements[1]["nadrzedna"], "0") << "its parent (1) is not there";
  EXPECT_EQ(elements[1]["poziom"], "1") << "it keeps its level";
  EXPECT_EQ(elements[2]["nazwa"], "Z");
  EXPECT_EQ(elements[2]["poziom"], "2");
  EXPECT_EQ(elements[2]["nadrzedna"], "0");
}

TEST_F(CategoryWriter, NoCategories) {
  UseStore({});
  EXPECT_EQ(Written(WriteCategories), "");
  UseStore({{"categories.txt", ""}});
  EXPECT_EQ(Written(WriteCategories), "");
}

// More categories than the first array holds: it grows by 100 records.
TEST_F(CategoryWriter, ArrayGrows) {
  std::string categories;
  for (int i = 1; i <= 650; ++i)
    categories += "[category]\nname = K" + std::to_string(i) + "\ncode = " + std::to_string(i) + "\n";
  UseStore({{"categories.txt", categories}});
  const std::vector<XmlElement> elements = Parsed(Written(WriteCategories));
  ASSERT_EQ(elements.size(), 650u);
  EXPECT_EQ(elements.back()["id"], std::to_string(4000 + 649));
}

// A failed allocation or enlargement: the message, no category, every block
// and the cursor released.
TEST_F(CategoryWriter, OutOfMemory) {
  std::string categories;
  for (int i = 1; i <= 501; ++i) categories += "[category]\nname = K\ncode = " + std::to_string(i) + "\n";
  UseStore({{"categories.txt", categories}});
  for (long failing : {1L, 2L, 3L}) {  // the array, its growth, the parents
    devhost::ui::ClearEvents();
    std::string written;
    {
      devhost::ScopedFailingAllocation fail(failing);
      written = Written(WriteCategories);
    }
    EXPECT_EQ(written, "") << "allocation " << failing;
    ASSERT_EQ(devhost::ui::Events().size(), 1u) << "allocation " << failing;
    EXPECT_EQ(devhost::ui::Events()[0].text,
              "Operacja nieudana, brak zasobow pamieci w funkcji eksportu kategorii do ewiklou");
  }
}

// Category names go through EscapeAttribute: hostile names still give a
// well-formed document, and what XML can carry reads back.
TEST_F(CategoryWriter, HostileNames) {
  UseStore({{"categories.txt", "[category]\nname = \"A & \\\"B\\\" <C> ]]> 'D' 50% \\x01\\x1f\"\ncode = 1\nid = 7\n"}});
  const std::vector<XmlElement> elements = Parsed(Written(WriteCategories));
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0]["nazwa"], "A & \"B\" <C> > 'D' 50% ");
}

}  // namespace
