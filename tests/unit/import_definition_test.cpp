// The order import definition: its bytes by installation profile, and the
// fields an installation supplies.
#include "workflows/import_definition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scratch_installation.h"

namespace {

namespace workflows = shoplink::workflows;
using Bytes = std::vector<unsigned char>;

// Stores the low byte first, so 0x181 at offset 327 becomes 0x81 at 327 and 0x01 at 328. The
// offset is not checked: offset + 1 must lie inside bytes.
void SetWord(Bytes& bytes, std::size_t offset, unsigned value) {
  bytes[offset] = static_cast<unsigned char>(value & 0xFF);
  bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
}
// Writes the whole 26-byte field whatever the length of text. The rest is zeroed, so a shorter
// name leaves nothing of a longer one behind. With 25 characters or fewer the field ends in a NUL.
void SetText(Bytes& bytes, std::size_t offset, const std::string& text) {
  for (std::size_t i = 0; i < 26; ++i) bytes[offset + i] = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

// The standard definition, written out field by field.
Bytes Standard() {
  // 1633 has to equal sizeof(ImportDefinition), or ExpectSame stops at its size check. Bytes not
  // set below are expected to be zero.
  Bytes bytes(1633, 0);
  SetText(bytes, 20, "zamowienia.txt");
  const unsigned words[][2] = {{288, 3}, {290, 1}, {292, 5}, {294, 3},     {296, 1},
                               {298, 1}, {300, 1}, {325, 5}, {327, 0x101}, {333, 1}};
  for (const auto& word : words) SetWord(bytes, word[0], word[1]);
  return bytes;
}

Bytes Built(int profile) {
  workflows::ImportDefinition definition;
  // Filling with 0x77 first makes a byte that FillBuiltInImportDefinition leaves unwritten show up
  // as 119, instead of passing as a zero that happened to be in memory.
  std::memset(&definition, 0x77, sizeof definition);
  workflows::FillBuiltInImportDefinition(&definition, profile);
  const auto* raw = reinterpret_cast<const unsigned char*>(&definition);
  return Bytes(raw, raw + sizeof definition);
}

void ExpectSame(const Bytes& actual, const Bytes& expected) {
  // The fatal check returns from this helper before the loop could index past the end of a shorter
  // expected.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // The int casts make a failure print numbers rather than raw characters.
    EXPECT_EQ(int(actual[i]), int(expected[i])) << "offset " << i;
  }
}

TEST(ImportDefinition, StandardProfilesGetTheStandardDefinition) {
  const int standard[] = {0,   2,   3,   4,   5,   7,   8,   9,   10,  11,  12,  15,  16,  17,  18,  19,
                          20,  24,  28,  29,  33,  42,  56,  77,  80,  81,  82,  83,  84,  85,  86,  87,
                          88,  89,  96,  97,  104, 116, 118, 126, 128, 129, 130, 131, 132, 133, 134, 135,
                          136, 137, 141, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 156, 159, 171,
                          172, 174, 185, 212, 214, 215, 216, 217, 224, 226, 228, 229, 230, 233, 500, -1};
  const Bytes expected = Standard();
  for (int profile : standard) {
    SCOPED_TRACE("profile " + std::to_string(profile));
    ExpectSame(Built(profile), expected);
  }
}

// One profile's differences from Standard(); members left out of a row keep their defaults, which
// mean no change. The pointers are not owned, so the texts must outlive the row.
struct TellingRow {
  int profile;
  std::vector<std::pair<unsigned, unsigned>> words;  // offset, value
  const char* order_file = nullptr;
  const char* directory = nullptr;
  bool all_switches = false;
  bool bytes_548_to_594 = false;  // 1 in each but 551 and 552
};

TEST(ImportDefinition, TellingProfilesDifferExactlyWhereTheirRowsSay) {
  // Kept in a named string because the rows hold its c_str(). It has 25 characters, the most that
  // fits the 26-byte field with its NUL.
  const std::string shoper = "D:\\TX9\\zamowienia_shoper\\";
  const TellingRow rows[] = {
      {1, {{292, 0}, {300, 0}}},
      {14, {{288, 32}, {292, 0}, {300, 0}, {304, 2}, {306, 7}, {325, 4}, {333 + 14, 1}}},
      {22, {{288, 5}, {292, 0}, {300, 0}, {304, 2}, {306, 4}, {333, 0}, {333 + 8, 1}}, "h:\\tx9_sas\\zamowienia.txt"},
      {34, {{288, 130}, {290, 3}, {292, 1}, {298, 3}, {300, 0}, {325, 1}, {327, 0x181}}, nullptr, nullptr, false, true},
      {113, {{290, 2}, {292, 2}, {300, 0}, {327, 0x121}, {1375, 3}}, nullptr, shoper.c_str()},
      {193, {{298, 3}, {327, 0x121}, {1375, 3}}, nullptr, shoper.c_str()},
      {213, {{292, 0}, {300, 0}}, nullptr, nullptr, true},
      {231, {{290, 2}, {300, 0}}, nullptr, nullptr, true},
      {227, {{290, 2}, {292, 2}, {300, 0}, {327, 0x121}, {1375, 1}}},
      // Single fields known beyond the telling rows.
      {67, {{294, 1}}},
      {98, {{294, 0}, {1373, 1}}},
      {69, {{325, 4}}},
      {72, {{325, 1}}},
      {117, {{327, 0x001}}},
      {186, {{443, 1}, {445, 1}}},
      {218, {{327, 0x121}, {1375, 3}}, nullptr, shoper.c_str()},
  };
  for (const TellingRow& row : rows) {
    SCOPED_TRACE("profile " + std::to_string(row.profile));
    Bytes expected = Standard();
    // The switches go in before the row's words, so a word aimed at a switch would win over the
    // blanket 1.
    if (row.all_switches) {
      // 42 two-byte switches, from offset 333 to 333 + 2 * 41 = 415, the last one ending at byte
      // 416.
      for (unsigned k = 0; k < 42; ++k) SetWord(expected, 333 + 2 * k, 1);
    }
    for (const auto& [offset, value] : row.words) SetWord(expected, offset, value);
    if (row.order_file) SetText(expected, 20, row.order_file);
    if (row.directory) SetText(expected, 1377, row.directory);
    if (row.bytes_548_to_594) {
      for (std::size_t at = 548; at <= 594; ++at) expected[at] = (at == 551 || at == 552) ? 0 : 1;
    }
    ExpectSame(Built(row.profile), expected);
  }
}

class SuppliedDefinition : public shoplink::testing::ScratchInstallation {
 protected:
  Bytes Filled(int profile) {
    workflows::ImportDefinition definition;
    workflows::FillImportDefinition(&definition, profile);
    const auto* raw = reinterpret_cast<const unsigned char*>(&definition);
    return Bytes(raw, raw + sizeof definition);
  }
};

TEST_F(SuppliedDefinition, AnInstallationsFieldsOverrideTheBuiltInOnesOfItsProfileOnly) {
  // The list mixes spellings that must be accepted: blanks around entries, hexadecimal, a range of
  // words, a range of single bytes, a path and an empty text. The empty 1377 changes nothing here
  // because the standard field is zero already.
  WriteFile("EWIKLO.INI",
            "[Instalacja]\r\n"
            "ImportDefinition.57= 288=5 ; 292=0x0; 333-415=1; 548-550=7; 20=h:\\tx9\\zam.txt ;1377=\r\n"
            "ImportDefinition.98=1373=0\r\n");
  Bytes expected = Standard();
  SetWord(expected, 288, 5);
  SetWord(expected, 292, 0);
  for (unsigned k = 0; k < 42; ++k) SetWord(expected, 333 + 2 * k, 1);
  for (std::size_t at = 548; at <= 550; ++at) expected[at] = 7;
  SetText(expected, 20, "h:\\tx9\\zam.txt");
  ExpectSame(Filled(57), expected);

  // Starts from the built-in definition of 98, where 294 is 0 and 1373 is 1. The supplied field
  // takes back 1373 alone; 294 must stay 0.
  Bytes expected98 = Built(98);
  SetWord(expected98, 1373, 0);
  ExpectSame(Filled(98), expected98);
  // The settings have no line for 58, so the neighbouring 57 must not leak into it.
  ExpectSame(Filled(58), Standard());
}

// A list that does not read as a whole is not used at all: a half-applied
// definition would read the orders in a format nobody asked for.
TEST_F(SuppliedDefinition, AFieldListWithAFaultLeavesTheBuiltInDefinition) {
  // Several lists begin with a valid 288=5. If entries were applied as they are read, word 288
  // would end as 5 instead of the standard 3 and the comparison would catch it.
  const char* faulty[] = {
      "288=5; 289=1",                   // 289 is the second byte of a field
      "288=5; 308=1",                   // no field there
      "288=70000",                      // does not fit 16 bits
      "548=256",                        // does not fit a byte
      "288=5; 292",                     // no value
      "288=five",                       // not a number
      "288-334=1",                      // a range over fields of two kinds
      "20=abcdefghijklmnopqrstuvwxyz",  // 26 characters do not fit with the NUL
      "333-416=1",                      // ends inside a switch
  };
  for (const char* fields : faulty) {
    SCOPED_TRACE(fields);
    WriteFile("EWIKLO.INI", std::string("[Instalacja]\r\nImportDefinition.57=") + fields + "\r\n");
    ExpectSame(Filled(57), Standard());
  }
}

}  // namespace
