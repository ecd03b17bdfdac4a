// The host's IniValue: files of the working directory, Windows-like names,
// the "%s" and "%d" formats and the two read/write pairs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/host_api.h"

namespace {

namespace fs = std::filesystem;
namespace host = shoplink::host;

// Every test starts in an empty working directory, because IniValue is given names relative to it.
// The process number alone names the folder: tests within one process run one after another, and
// SetUp clears it each time.
class IniValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    directory_ = fs::temp_directory_path() / ("host_ini_test_" + std::to_string(::getpid()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    fs::current_path(directory_);
  }
  void TearDown() override {
    // Leave the folder before it is deleted, or the next SetUp could not read the current
    // directory.
    fs::current_path(previous_);
    fs::remove_all(directory_);
  }
  static void Write(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }
  // Returns the raw bytes, CR included, so that the tests can compare line ends exactly.
  static std::string Contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  fs::path previous_;
  fs::path directory_;
};

TEST_F(IniValueTest, ReadsTextsAndNumbersIgnoringCase) {
  // The values carry what a reader has to remove: blanks around "=", a blank before the line end,
  // and quotes around a text.
  Write("EWIKLO.INI",
        "; comment\r\n[Sklep]\r\nPytaj = 1\r\n[SklepWWW]\r\nserwerwww = shop.example \r\nPortFTP=-21\r\n"
        "Quoted=\"a b\"\r\nEmpty=\r\n");
  char text[64];
  ASSERT_EQ(host::IniValue("EWIKLO.INI", 1, "sklepwww", "SerwerWWW", "%s", text), 0);
  EXPECT_STREQ(text, "shop.example");
  // The lower-case name must find EWIKLO.INI even on a file system that tells case apart. Mode 8
  // reads just as mode 1 does.
  ASSERT_EQ(host::IniValue("ewiklo.ini", 8, "SKLEPWWW", "quoted", "%s", text), 0);
  EXPECT_STREQ(text, "a b");
  // A key with nothing after "=" is a success with an empty text, unlike a missing key, which
  // gives a nonzero result.
  ASSERT_EQ(host::IniValue("EWIKLO.INI", 1, "SklepWWW", "Empty", "%s", text), 0);
  EXPECT_STREQ(text, "");

  // "%d" fills exactly a 16-bit cell.
  std::int16_t cells[2] = {0x5555, 0x5555};
  ASSERT_EQ(host::IniValue("EWIKLO.INI", 1, "SklepWWW", "PortFTP", "%d", &cells[0]), 0);
  EXPECT_EQ(cells[0], -21);
  // The neighbour keeps its pattern; storing a 32-bit int through the pointer would have
  // overwritten it.
  EXPECT_EQ(cells[1], 0x5555);
}

TEST_F(IniValueTest, FailsOnMissingFileSectionKeyOrBadNumber) {
  Write("EWIKLO.INI", "[Sklep]\nPytaj=abc\nDuzo=40000\n");
  std::int16_t cell = 7;
  char text[16] = "kept";
  EXPECT_NE(host::IniValue("BRAK.INI", 1, "Sklep", "Pytaj", "%d", &cell), 0);
  EXPECT_NE(host::IniValue("EWIKLO.INI", 1, "Inna", "Pytaj", "%d", &cell), 0);
  EXPECT_NE(host::IniValue("EWIKLO.INI", 1, "Sklep", "Brak", "%s", text), 0);
  EXPECT_NE(host::IniValue("EWIKLO.INI", 1, "Sklep", "Pytaj", "%d", &cell), 0);
  // 40000 is above 32767, the largest value of the 16-bit cell, so it is refused instead of being
  // stored as -25536.
  EXPECT_NE(host::IniValue("EWIKLO.INI", 1, "Sklep", "Duzo", "%d", &cell), 0);
  // Only "%s" and "%d" are formats, and 3 in the next call is not a mode; both are refused like a
  // missing key.
  EXPECT_NE(host::IniValue("EWIKLO.INI", 1, "Sklep", "Pytaj", "%x", &cell), 0);
  EXPECT_NE(host::IniValue("EWIKLO.INI", 3, "Sklep", "Pytaj", "%d", &cell), 0);
  // No failed call touched its output, so a caller may put a default there first and ignore the
  // result.
  EXPECT_EQ(cell, 7);
  EXPECT_STREQ(text, "kept");
}

TEST_F(IniValueTest, WritesKeepTheRestOfTheFile) {
  Write("EWIKLO.INI", "[Sklep]\r\nProfil=0\r\n\r\n[SklepWWW]\r\n;uwaga\r\nSERWERWWW=stary\r\n");
  // The new key goes after the section's last entry and before the blank line, so the gap between
  // the sections stays where it was.
  EXPECT_EQ(host::IniValue("EWIKLO.INI", 2, "SKLEP", "Pytaj", "%d", 1), 0);
  // The key is matched without regard to case and only its value is replaced: the file keeps its
  // own spelling, SERWERWWW, and the remark above it.
  EXPECT_EQ(host::IniValue("EWIKLO.INI", 2, "SklepWWW", "SerwerWWW", "%s", "nowy"), 0);
  // A section that does not exist is added at the end of the file together with its key.
  EXPECT_EQ(host::IniValue("EWIKLO.INI", 9, "Nowa", "HostFTP", "%s", "ftp.example"), 0);
  EXPECT_EQ(Contents("EWIKLO.INI"),
            "[Sklep]\r\nProfil=0\r\nPytaj=1\r\n\r\n[SklepWWW]\r\n;uwaga\r\nSERWERWWW=nowy\r\n"
            "[Nowa]\r\nHostFTP=ftp.example\r\n");

  // What mode 9 wrote, mode 8 reads back (and so does mode 1).
  char text[32];
  ASSERT_EQ(host::IniValue("EWIKLO.INI", 8, "Nowa", "HostFTP", "%s", text), 0);
  EXPECT_STREQ(text, "ftp.example");
  std::int16_t cell = 0;
  // Writing takes the number itself, reading takes a pointer to a 16-bit cell; the mode decides
  // how the last argument is understood.
  ASSERT_EQ(host::IniValue("EWIKLO.INI", 9, "Nowa", "Pasywny", "%d", -5), 0);
  ASSERT_EQ(host::IniValue("EWIKLO.INI", 1, "Nowa", "Pasywny", "%d", &cell), 0);
  EXPECT_EQ(cell, -5);
}

TEST_F(IniValueTest, CreatesMissingFilesAndFolderFiles) {
  fs::create_directories("local");
  // The backslash in the name leads into the folder made above. A new file gets CR LF line ends.
  ASSERT_EQ(host::IniValue("local\\EWIKLOLOCAL.INI", 2, "SklepWWW", "NrStanowiska", "%d", 0), 0);
  EXPECT_EQ(Contents("local/EWIKLOLOCAL.INI"), "[SklepWWW]\r\nNrStanowiska=0\r\n");
  // The last line has no end. The write closes it with LF, the end this file already uses, before
  // adding its own line; CR LF would have mixed the two.
  Write("lf.ini", "[A]\nx=1");
  ASSERT_EQ(host::IniValue("lf.ini", 2, "A", "y", "%s", "2"), 0);
  EXPECT_EQ(Contents("lf.ini"), "[A]\nx=1\ny=2\n");
}

TEST_F(IniValueTest, LongTextsAreCutAtTheHostsLimit) {
  std::string long_value(5000, 'x');
  Write("EWIKLO.INI", "[S]\nK=" + long_value + "\n");
  static char buffer[6000];
  std::memset(buffer, 'y', sizeof buffer);
  ASSERT_EQ(host::IniValue("EWIKLO.INI", 1, "S", "K", "%s", buffer), 0);
  // 4095 characters and a terminator at index 4095 fill 4096 bytes, so that is the room a "%s"
  // read may need. Index 4096 is untouched.
  EXPECT_EQ(std::strlen(buffer), 4095u);
  EXPECT_EQ(buffer[4096], 'y');
}

// Files as editors on Windows save them: a byte order mark before the first
// section, and any of CR LF, LF and a lone CR as line ends. The user's
// section is found, and writing keeps the mark and the file's own line ends.
TEST_F(IniValueTest, EditorsMarksAndLineEndsAreReadAndKept) {
  const std::string bom = "\xEF\xBB\xBF";
  // A changed line keeps its own end, while an added line takes the end of the file's first line.
  // In the mixed case PortFTP keeps CR LF and Pytaj gets the lone CR that closes "; x".
  const struct {
    const char* what;
    std::string before;
    std::string after;  // once PortFTP is changed and Pytaj added
  } cases[] = {
      {"mark, CR LF", bom + "[SklepWWW]\r\nPortFTP=21\r\n", bom + "[SklepWWW]\r\nPortFTP=2121\r\nPytaj=1\r\n"},
      {"mark, lone CR", bom + "[SklepWWW]\rPortFTP=21\r", bom + "[SklepWWW]\rPortFTP=2121\rPytaj=1\r"},
      {"lone CR, no end", "[SklepWWW]\rPortFTP=21", "[SklepWWW]\rPortFTP=2121\rPytaj=1\r"},
      {"LF", "[SklepWWW]\nPortFTP=21\n", "[SklepWWW]\nPortFTP=2121\nPytaj=1\n"},
      {"mixed ends keep theirs", "; x\r[SklepWWW]\nPortFTP=21\r\n\r\n[B]\r",
       "; x\r[SklepWWW]\nPortFTP=2121\r\nPytaj=1\r\r\n[B]\r"},
  };
  for (const auto& c : cases) {
    Write("EWIKLO.INI", c.before);
    std::int16_t port = 0;
    ASSERT_EQ(host::IniValue("EWIKLO.INI", 1, "SklepWWW", "PortFTP", "%d", &port), 0) << c.what;
    EXPECT_EQ(port, 21) << c.what;
    // First an existing key is changed, then a missing one added, so each case passes through both
    // ways of writing.
    ASSERT_EQ(host::IniValue("EWIKLO.INI", 2, "SklepWWW", "PortFTP", "%d", 2121), 0) << c.what;
    ASSERT_EQ(host::IniValue("EWIKLO.INI", 2, "SklepWWW", "Pytaj", "%d", 1), 0) << c.what;
    EXPECT_EQ(Contents("EWIKLO.INI"), c.after) << c.what;
  }
}

}  // namespace

// The first section of a name and the first key of a name in it count; a
// file rewritten at once with as many bytes, and files read in turn, are
// read as they now are.
TEST_F(IniValueTest, FirstOccurrencesWinAndEveryChangeIsSeen) {
  Write("a.ini", "x=0\n[A]\nk=1\nK=2\n[B]\nk=3\n[a]\nk=4\nm=5\n");
  char text[16];
  ASSERT_EQ(host::IniValue("a.ini", 1, "A", "k", "%s", text), 0);
  EXPECT_STREQ(text, "1");
  EXPECT_NE(host::IniValue("a.ini", 1, "A", "m", "%s", text), 0);
  EXPECT_NE(host::IniValue("a.ini", 1, "", "x", "%s", text), 0);
  ASSERT_EQ(host::IniValue("a.ini", 1, "b", "K", "%s", text), 0);
  EXPECT_STREQ(text, "3");

  Write("b.ini", "[A]\nk=7\n");
  for (const char* value : {"8", "9"}) {
    Write("a.ini", std::string("[A]\nk=") + value + "\n");
    ASSERT_EQ(host::IniValue("a.ini", 1, "A", "k", "%s", text), 0);
    EXPECT_STREQ(text, value);
    ASSERT_EQ(host::IniValue("b.ini", 1, "A", "k", "%s", text), 0);
    EXPECT_STREQ(text, "7");
  }
  // Replaced by another file, removed, and a folder in its place.
  Write("c.ini", "[A]\nk=10\n");
  fs::rename("c.ini", "a.ini");
  ASSERT_EQ(host::IniValue("a.ini", 1, "A", "k", "%s", text), 0);
  EXPECT_STREQ(text, "10");
  fs::remove("a.ini");
  EXPECT_EQ(host::IniValue("a.ini", 1, "A", "k", "%s", text), 1);
  fs::create_directory("a.ini");
  EXPECT_EQ(host::IniValue("a.ini", 1, "A", "k", "%s", text), 1);
}
