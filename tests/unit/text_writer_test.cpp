// The UTF-8 writer, the document frame and the three XML filters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/host_api.h"
#include "scratch_installation.h"
#include "text/escape.h"
#include "text/host_text.h"
#include "text/utf_text_writer.h"

namespace {

using namespace shoplink::text_literals;
namespace host = shoplink::host;
namespace text = shoplink::text;
using shoplink::testing::IsValidUtf8;

constexpr auto& kPolishLetters = "ĄąĆćĘęŁłŃńÓóŚśŹźŻż"_host;

class Writer : public shoplink::testing::ScratchInstallation {
 protected:
  // Opens `name` as a document, lets `write` write into it, closes it and
  // returns its bytes, which must be valid UTF-8.
  template <typename Write>
  std::string Document(const char* name, Write write) {
    host::HostFile* file = text::OpenTextFile(name, text::DataDocumentFrame::kOpenMode);
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    write(file);
    host::FileClose(file);
    std::string bytes = ReadFile(name);
    EXPECT_TRUE(IsValidUtf8(bytes));
    return bytes;
  }
};

TEST_F(Writer, PolishLettersBecomeTheirTwoUtf8BytesAndAsciiStays) {
  const std::string bytes = Document("litery.xml", [](host::HostFile* file) {
    text::_fprintfUTF<"<a n=\"%s\" k=\"%d\" c=\"%.2f\"/>\n">(file, kPolishLetters.c_str(), -7, 1234.5);
  });
  EXPECT_EQ(bytes, "<a n=\"ĄąĆćĘęŁłŃńÓóŚśŹźŻż\" k=\"-7\" c=\"1234.50\"/>\n");
}

TEST_F(Writer, APercentSignInAnArgumentIsWrittenAsItIsAndEscapedAsAnEntity) {
  const std::string bytes = Document("procent.xml", [](host::HostFile* file) {
    text::_fprintfUTF<"<a v=\"%s\"/>\n">(file, "50% %d%s");
    text::_fprintfUTF<"<a v=\"%s\"/>\n">(file, text::EscapeAttribute("50% %d%s"));
  });
  EXPECT_EQ(bytes, "<a v=\"50% %d%s\"/>\n<a v=\"50&#37; &#37;d&#37;s\"/>\n");
}

TEST_F(Writer, TheFrameReplacesAnExistingFile) {
  WriteFile("data.xml", "stara zawartość, dłuższa niż nowa ramka dokumentu i jeszcze trochę\n");
  const std::string bytes = Document("data.xml", [](host::HostFile* file) {
    text::DataDocumentFrame::WriteHeader(file);
    text::_fprintfUTF<"<grupy>\n</grupy>\n">(file);
    text::DataDocumentFrame::WriteFooter(file);
  });
  EXPECT_EQ(bytes, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<katalog>\n<grupy>\n</grupy>\n</katalog>\n");
}

TEST_F(Writer, AFileThatCannotBeOpenedGivesNullAndLeavesNothingOpen) {
  EXPECT_EQ(text::OpenTextFile("brak/katalogu/data.xml", "wt"), nullptr);
  EXPECT_EQ(text::OpenTextFile("brak.txt", "rt"), nullptr);
}

TEST_F(Writer, AFailedFirstAllocationWritesNothingAndSaysNothing) {
  const std::string bytes = Document("pamiec1.xml", [](host::HostFile* file) {
    text::_fprintfUTF<"a\n">(file);
    {
      devhost::ScopedFailingAllocation fail(1);
      text::_fprintfUTF<"b\n">(file);
    }
    text::_fprintfUTF<"c\n">(file);
  });
  EXPECT_EQ(bytes, "a\nc\n");
  EXPECT_TRUE(UiEventsSinceStart().empty());
}

TEST_F(Writer, AFailedSecondAllocationIsReportedAndThePieceIsLeftOut) {
  const std::string bytes = Document("pamiec2.xml", [](host::HostFile* file) {
    text::_fprintfUTF<"a\n">(file);
    {
      devhost::ScopedFailingAllocation fail(2);
      text::_fprintfUTF<"b\n">(file);
    }
    text::_fprintfUTF<"c\n">(file);
  });
  EXPECT_EQ(bytes, "a\nc\n");
  const auto events = UiEventsSinceStart();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, "message");
  EXPECT_EQ(events[0].text, "Nie udało się zająć pamięci dla zmiennej w funkcji _fprintfUTF");
}

// --- Was the document written whole? ---------------------------------------------

// Each way a piece can be lost, against a document that is otherwise fine;
// only a lost piece makes ConfirmWrittenWhole refuse, and then with the one
// message (after the writer's own one, when it has one). A document takes its
// host blocks at its first piece and writes what it gathered when it is
// closed, so each case loses the first piece and, for the write, closes.
TEST_F(Writer, ADocumentThatLostAPieceIsNotConfirmed) {
  struct Case {
    const char* name;
    void (*lose)(text::OutputDocument& document);  // writes "b\n" in a way that may lose it
    bool whole;
    const char* writer_message;  // shown while writing, or null
  };
  const Case cases[] = {
      {"all written", [](text::OutputDocument& document) { text::_fprintfUTF<"b\n">(document.get()); }, true, nullptr},
      {"first block",
       [](text::OutputDocument& document) {
         devhost::ScopedFailingAllocation fail(1);
         text::_fprintfUTF<"b\n">(document.get());
       },
       false, nullptr},
      {"second block",
       [](text::OutputDocument& document) {
         devhost::ScopedFailingAllocation fail(2);
         text::_fprintfUTF<"b\n">(document.get());
       },
       false, "Nie udało się zająć pamięci dla zmiennej w funkcji _fprintfUTF"},
      {"disk full",
       [](text::OutputDocument& document) {
         devhost::ScopedDiskSpace space(1);
         text::_fprintfUTF<"b\n">(document.get());
         document.Close();
       },
       false, nullptr},
      {"writer left a part out", [](text::OutputDocument& document) { text::MarkPieceLost(document.get()); }, false,
       nullptr},
  };
  for (const Case& c : cases) {
    const std::size_t events_before = UiEventsSinceStart().size();
    text::OutputDocument document("caly.xml");
    ASSERT_TRUE(document) << c.name;
    c.lose(document);
    if (document.get() != nullptr) text::_fprintfUTF<"c\n">(document.get());
    EXPECT_EQ(document.WrittenWhole(), c.whole) << c.name;
    EXPECT_EQ(text::ConfirmWrittenWhole(document), c.whole) << c.name;
    EXPECT_EQ(document.get(), nullptr) << c.name << ": confirming closes the document";

    const auto events = UiEventsSinceStart();
    std::vector<std::string> shown;
    for (std::size_t i = events_before; i < events.size(); ++i) shown.push_back(events[i].text);
    std::vector<std::string> expected;
    if (c.writer_message != nullptr) expected.emplace_back(c.writer_message);
    if (!c.whole)
      expected.emplace_back("Nie udało się zapisać całego pliku z danymi. Nic nie zostało wysłane do sklepu.");
    EXPECT_EQ(shown, expected) << c.name;
  }
}

// A document's pieces come out whole and in order across its output blocks,
// the longest piece included.
TEST_F(Writer, ADocumentGathersItsPiecesInOrderAcrossItsBlocks) {
  const std::string longest(text::kPieceBufferSize - 1, '\x86');  // ą: two UTF-8 bytes each
  std::size_t expected = 0;
  {
    text::OutputDocument document("bloki.xml");
    ASSERT_TRUE(document);
    for (int i = 0; i < 3; ++i) {
      text::_fprintfUTF<"%s">(document.get(), longest.c_str());
      text::_fprintfUTF<"<%d/>\n">(document.get(), i);
      expected += 2 * longest.size() + std::to_string(i).size() + 4;
    }
    document.Close();
    EXPECT_TRUE(document.WrittenWhole());
  }
  const std::string bytes = ReadFile("bloki.xml");
  ASSERT_EQ(bytes.size(), expected);
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    for (std::size_t k = 0; k < longest.size(); ++k, at += 2) ASSERT_EQ(bytes.substr(at, 2), "\xC4\x85") << at;
    const std::string tag = "<" + std::to_string(i) + "/>\n";
    EXPECT_EQ(bytes.substr(at, tag.size()), tag);
    at += tag.size();
  }
}

// Host letters that take three UTF-8 bytes (the code page's box-drawing
// characters, U+2500 and up) come out whole, in a document and in any other
// file: a piece of nothing else, and one with them beside a little ASCII.
TEST_F(Writer, LettersOfThreeUtf8BytesAreWrittenWhole) {
  const std::string line(40, '\xCD');  // ═
  std::string expected_line;
  for (std::size_t i = 0; i < line.size(); ++i) expected_line += "\xE2\x95\x90";
  const std::string expected = expected_line + " opis=\"" + expected_line + "\"\n";
  auto write = [&](host::HostFile* file) {
    text::_fprintfUTF<"%s">(file, line.c_str());
    text::_fprintfUTF<" opis=\"%s\"\n">(file, line.c_str());
  };
  {
    text::OutputDocument document("ramka.xml");
    ASSERT_TRUE(document);
    write(document.get());
    EXPECT_TRUE(text::ConfirmWrittenWhole(document));
  }
  EXPECT_EQ(ReadFile("ramka.xml"), expected);
  EXPECT_EQ(Document("ramka2.xml", write), expected);
}

// The mark belongs to the one document: a file written next to it, and the
// next document opened (which may get the same file from the host), start
// whole.
TEST_F(Writer, ALostPieceMarksOnlyItsOwnDocument) {
  {
    text::OutputDocument damaged("zly.xml");
    text::OutputDocument other("dobry.xml");
    text::MarkPieceLost(damaged.get());
    damaged.Close();
    EXPECT_FALSE(damaged.WrittenWhole());
    EXPECT_TRUE(other.WrittenWhole());
  }
  text::OutputDocument next("zly.xml");
  EXPECT_TRUE(next.WrittenWhole());
  next.Close();
  EXPECT_TRUE(next.WrittenWhole());
}

TEST_F(Writer, ADocumentThatCannotBeOpenedIsNotWholeAndNotReported) {
  text::OutputDocument document("brak/katalogu/data.xml");
  EXPECT_FALSE(document);
  EXPECT_FALSE(text::ConfirmWrittenWhole(document));
  EXPECT_TRUE(UiEventsSinceStart().empty());
}

TEST_F(Writer, APieceStopsAtTheFormattingBuffer) {
  const std::size_t limit = text::kPieceBufferSize - 1;
  for (std::size_t length : {limit, limit + 1}) {
    const std::string piece(length, 'x');
    const std::string bytes =
        Document("dlugi.xml", [&](host::HostFile* file) { text::_fprintfUTF<"%s">(file, piece.c_str()); });
    EXPECT_EQ(bytes.size(), limit) << "piece of " << length;
  }
}

// A document converts a piece where it was formatted, handing the host only
// the bytes from its first to its last that are not the same in UTF-8: every
// piece must come out as the whole-piece conversion of a plain file gives it.
TEST_F(Writer, ADocumentConvertsItsPiecesAsAPlainFileDoes) {
  const std::size_t limit = text::kPieceBufferSize - 1;
  struct Case {
    const char* name;
    std::string argument;
  };
  const Case cases[] = {
      {"ASCII only", "Kubek 0,5 l"},
      {"a letter amid ASCII",
       "Kubek r\x91"
       "czny do kawy i herbaty, 0,5 l"},
      {"letters at both ends",
       "\x86"
       "abcdefghijklmnop\xA5"},
      {"line ends and tabs", "a\tb\r\nc\n"},
      {"controls and DEL",
       "a\x01"
       "b\x1F\x7F c"},
      {"box drawing", "\xC9\xCD\xBB tekst \xC8\xCD\xBC"},
      {"longest, a letter last", std::string(limit - 1, 'x') + "\x86"},
      {"cut after a letter", std::string(limit - 2, 'x') + "\x86"
                                                           "yz"},
  };
  for (const Case& c : cases) {
    auto write = [&](host::HostFile* file) {
      text::_fprintfUTF<"<p v=\"%s\"/>\n">(file, c.argument.c_str());
      text::_fprintfUTF<"%s">(file, c.argument.c_str());
      text::_fprintfUTF<"[%c%s]">(file, 0, "after a NUL");
    };
    {
      text::OutputDocument document("miejsce.xml");
      ASSERT_TRUE(document) << c.name;
      write(document.get());
      EXPECT_TRUE(text::ConfirmWrittenWhole(document)) << c.name;
    }
    const std::string plain = Document("zwykly.xml", write);
    EXPECT_EQ(ReadFile("miejsce.xml"), plain) << c.name;
    EXPECT_EQ(plain.substr(plain.size() - 1), "[") << c.name << ": a piece ends at its NUL";
  }
}

// --- The filters -----------------------------------------------------------------

struct FilterCase {
  const char* input;
  const char* expected;
};

TEST(EscapeAttribute, KeepsReplacesAndDrops) {
  const FilterCase cases[] = {
      {"", ""},
      {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&apos;f"},
      {"Cena: 12 zł!"_host.c_str(), "Cena: 12 zł"_host.c_str()},
      {"tab\there\r\nline", "tabhereline"},
      {"(a*b+c, d-e./f_g)", "(a*b+c, d-e./f_g)"},
      {"?#$;=@[]{}\\^`|~!", ""},
      {"\x80\xFF\x01", ""},
      {"100%", "100&#37;"},
  };
  for (const FilterCase& c : cases) EXPECT_STREQ(text::EscapeAttribute(c.input), c.expected) << c.input;
}

// Every byte from 1 to 255 against the escaper's table as it reads.
TEST(EscapeAttribute, EveryByteFollowsTheTable) {
  const std::string kept =
      std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ()*+,-./:_") + kPolishLetters.c_str();
  const std::pair<char, const char*> entities[] = {{'"', "&quot;"}, {'<', "&lt;"},    {'>', "&gt;"},
                                                   {'&', "&amp;"},  {'\'', "&apos;"}, {'%', "&#37;"}};
  for (int byte = 1; byte < 256; ++byte) {
    const char input[2] = {static_cast<char>(byte), '\0'};
    std::string expected;
    if (kept.find(input[0]) != std::string::npos) expected = input;
    for (const auto& [entity_byte, entity] : entities) {
      if (entity_byte == input[0]) expected = entity;
    }
    EXPECT_EQ(text::EscapeAttribute(input), expected) << "byte " << byte;
  }
}

TEST(EscapeText, ReplacesFiveCharactersAndBlanksLineEnds) {
  const FilterCase cases[] = {
      {"", ""},
      {"a\tb\r\nc", "a b  c"},
      {"50% \"x\" <b> & 'y'", "50% &quot;x&quot; &lt;b&gt; &amp; &apos;y&apos;"},
      {"\x80\x92\xFF!?", "\x80\x92\xFF!?"},
  };
  for (const FilterCase& c : cases) EXPECT_STREQ(text::EscapeText(c.input), c.expected) << c.input;
}

// Every byte from 1 to 255: five entities, three blanks, the rest unchanged.
TEST(EscapeText, EveryByteFollowsTheTable) {
  for (int byte = 1; byte < 256; ++byte) {
    const char input[2] = {static_cast<char>(byte), '\0'};
    std::string expected = input;
    switch (byte) {
      case '\t':
      case '\n':
      case '\r':
        expected = " ";
        break;
      case '"':
        expected = "&quot;";
        break;
      case '<':
        expected = "&lt;";
        break;
      case '>':
        expected = "&gt;";
        break;
      case '&':
        expected = "&amp;";
        break;
      case '\'':
        expected = "&apos;";
        break;
    }
    EXPECT_EQ(text::EscapeText(input), expected) << "byte " << byte;
  }
}

// The result and its NUL fit the shared buffer; an entity that does not fit
// whole is left out with everything after it.
TEST(Escapers, StopAtTheSharedBuffer) {
  const std::size_t limit = text::kEscapeBufferSize - 1;
  struct Case {
    std::string input;
    std::size_t expected_length;
  };
  const Case cases[] = {
      {std::string(limit, 'a'), limit},
      {std::string(limit + 1, 'a'), limit},
      {std::string(limit + 100, 'a'), limit},
      {std::string(limit - 5, 'a') + "&", limit},
      {std::string(limit - 4, 'a') + "&", limit - 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::strlen(text::EscapeAttribute(c.input.c_str())), c.expected_length);
    EXPECT_EQ(std::strlen(text::EscapeText(c.input.c_str())), c.expected_length);
  }
}

TEST(BlankMarkup, TrimsAndBlanksInPlace) {
  const FilterCase cases[] = {
      {"", ""},
      {"Kubek \"Mały\" <nowy>   "_host.c_str(), "Kubek  Mały   nowy "_host.c_str()},
      {"  a&b\\c'd\re\nf  ", "a b c d e f"},
      {"\tx\t", "x"},
  };
  for (const FilterCase& c : cases) {
    char buffer[64];
    std::strcpy(buffer, c.input);
    EXPECT_EQ(text::BlankMarkup(buffer), buffer);
    EXPECT_STREQ(buffer, c.expected) << c.input;
  }
}

}  // namespace
