// The development host's user interface: host text rendered for the
// terminal (emphasis, tab stops as columns), the transcript's lines and the
// masking of secrets, the answers taken from the options.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devhost/core/codepage.h"
#include "devhost/core/host_menu.h"
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"
#include "devhost/core/ui/host_text_render.h"
#include "devhost/core/ui/menu_view.h"
#include "devhost/core/ui/terminal.h"
#include "devhost/core/ui/transcript.h"

namespace {

namespace ui = devhost::ui;

// Texts are written here in UTF-8, but the renderer and the operations take host bytes, so Polish
// letters must be converted on the way in.
std::string Host(const std::string& utf8) { return devhost::Utf8ToHost(utf8); }

TEST(HostTextRender, TabStopsMakeColumnsForTheFollowingLines) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // An "l" stop starts the next field at its column: TABELA has 6 letters, so 12 blanks lead to
  // column 18. A "p" stop ends the field there: after "k9", 19 blanks and "1024" reach column 25.
  // A line end closing the text adds no empty line.
  const Case cases[] = {
      {"left stops",
       "\x01tl18l33\x01TABELA\tWE WTYCZCE\tW PROGRAMIE\n",
       {"TABELA            WE WTYCZCE     W PROGRAMIE"}},
      {"right stops, kept for later lines",
       "\x01tp25p40\x01k9\t1024\t1000\nrozmiarowka\t2021\tbrak\n",
       {"k9                   1024           1000", "rozmiarowka          2021           brak"}},
      {"a field too long for its stop is set one blank on",
       "\x01tl4\x01"
       "abcdefg\th",
       {"abcdefg h"}},
      {"tabs without stops go to multiples of 8", "a\tb\n\tc", {"a       b", "        c"}},
      {"Polish letters count as one column", Host("\x01tl6\x01żółć\tx"), {"żółć  x"}},
      {"emphasis is plain without colours", "Modu\x02libshoplink.so\x01\nNIE", {"Modulibshoplink.so", "NIE"}},
      {"empty lines stay", "a\n\nb\n", {"a", "", "b"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ui::RenderHostText(test.text, false), test.lines);
  }
}

TEST(HostTextRender, EmphasisIsBoldWithColoursAndTakesNoColumns) {
  // The literals are split because "a" and "b" are hexadecimal digits and would be read as part of
  // "\x02".
  std::vector<std::string> lines = ui::RenderHostText(
      "\x01tl8\x01\x02"
      "ab\x01\tc",
      true);
  ASSERT_EQ(lines.size(), 1u);
  // The stop at 8 is reached with 6 blanks after the two visible letters; the escape sequences are
  // not counted, so the width is 8 + 1 = 9.
  EXPECT_EQ(lines[0], "\x1b[1mab\x1b[0m      c");
  EXPECT_EQ(ui::DisplayWidth(lines[0]), 9u);
  // Both the tab settings and the emphasis marks go, but the tab itself stays.
  EXPECT_EQ(ui::StripAttributes("\x01tp25p40\x01k9\t\x02x\x01"), "k9\tx");
}

TEST(Transcript, LinesAreJsonWithControlBytesEscapedAndSecretsMasked) {
  ui::RegisterSecret("tajne-haslo");
  ui::RegisterSecret("ab");  // too short to mask
  ui::UiEvent event;
  event.kind = "message";
  event.title = "Tytuł \"cudzysłów\"";
  // The text holds the long secret and the short "ab"; only the first may become asterisks, or
  // ordinary words would be blotted out.
  event.text = "\x02hasło: tajne-haslo\x01\nab\t\\";
  event.rendered = "hasło: tajne-haslo";
  event.style = 6;
  event.answer = "yes";
  event.number = 15000;
  event.has_number = true;
  ui::Record(event);
  // The last event is taken, since other tests in this process may have recorded some before.
  const ui::UiEvent& recorded = ui::Events().back();
  EXPECT_EQ(ui::ToJson(recorded),
            "{\"kind\":\"message\",\"title\":\"Tytuł \\\"cudzysłów\\\"\",\"text\":\"\\u0002hasło: ********\\u0001\\nab"
            "\\t\\\\\",\"rendered\":\"hasło: ********\",\"style\":6,\"answer\":\"yes\",\"number\":15000}");
}

// A window never gets wider than its text width: long lines are cut into
// pieces of that many columns, whole characters, emphasis carried over.
TEST(HostTextRender, LongLinesAreWrappedAtTheWindowsWidth) {
  const std::string bold = "\x1b[1m";
  const std::string normal = "\x1b[0m";
  // All cases are cut at 3 columns. In the last, bold is still on at the cut after "abc": the
  // first piece switches it off and the second switches it on again, so each line can be printed
  // alone.
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> wrapped;
  } cases[] = {
      {"short lines stay", {"abc", ""}, {"abc", ""}},
      {"cut at the width", {"abcdefg"}, {"abc", "def", "g"}},
      {"whole characters", {"żółwie"}, {"żół", "wie"}},
      {"emphasis goes on",
       {"a" + bold + "bcde" + normal + "f"},
       {"a" + bold + "bc" + normal, bold + "de" + normal + "f"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::WrapLines(c.lines, 3), c.wrapped) << c.what;

  // A one-line answer of 10 MB: lines of the window's width, nothing lost.
  const std::string answer(10'000'000, 'x');
  const std::vector<std::string> pieces = ui::WrapLines({answer}, 160);
  // 10,000,000 / 160 is exactly 62,500, so the last piece is full as well.
  ASSERT_EQ(pieces.size(), 62500u);
  EXPECT_EQ(pieces.front().size(), 160u);
  EXPECT_EQ(pieces.back().size(), 160u);
}

TEST(HostTextRender, AnImpossibleTabStopIsShownAsText) {
  const std::vector<std::string> lines = ui::RenderHostText(
      "\x01tl4000000000\x01"
      "a\tb",
      false);
  ASSERT_EQ(lines.size(), 1u);
  // Filling up to the stop would need some four billion blanks. The stop is not obeyed, and the
  // line stays as short as its text.
  EXPECT_LT(lines[0].size(), 40u) << "no four billion blanks";
}

// The operations as the plug-in calls them, seen in the transcript.
class HostUiOperations : public ::testing::Test {
 protected:
  // Events and options are shared by the whole process; without this reset a test would see the
  // events and use up the answers of the one before.
  void SetUp() override {
    ui::ClearEvents();
    devhost::Options().answers.clear();
    devhost::Options().default_answer = "no";
  }
};

TEST_F(HostUiOperations, QuestionsTakeTheGivenAnswersInOrderThenTheDefault) {
  devhost::Options().answers = {"yes", "no", "ok"};
  devhost::Options().default_answer = "yes";
  std::vector<i32> keys;
  for (int i = 0; i < 4; ++i) keys.push_back(torlen_MessageBox("Pytanie", "Wysłać?", 6));
  // "yes" gives 0x5009 and anything else 27. "ok" is no yes to this question, so it is recorded as
  // "no" below; the fourth call finds the list empty and takes the default, "yes".
  EXPECT_EQ(keys, (std::vector<i32>{0x5009, 27, 27, 0x5009}));
  ASSERT_EQ(ui::Events().size(), 4u);
  EXPECT_EQ(ui::Events()[0].kind, "question");
  EXPECT_EQ(ui::Events()[0].answer, "yes");
  EXPECT_EQ(ui::Events()[2].answer, "no");
}

TEST_F(HostUiOperations, MessagesStatusBoxesAndFormattedTexts) {
  EXPECT_EQ(torlen_MessageBox("T", "OK?", 1), 13);
  // The arguments fill the format before it is recorded, giving "3 pliki", and 0x200 is kept as
  // the event's style.
  EXPECT_EQ(torlen_MessageBoxFormatted(0, "T", "%d plik%s", 0x200, 3, "i"), 0);
  EXPECT_EQ(torlen_CloseMessageBox(), 0);
  // 15000 is recorded as the number and 0xF001 as the style. The text goes in as host bytes and is
  // found in the event as UTF-8.
  EXPECT_EQ(torlen_ShowFormattedMessage(15000, "STOP!!!", "%s", 0xF001, 0x6E2E, Host("Błąd").c_str()), 0);
  EXPECT_EQ(torlen_ShowMessage(Host("Gotowe: \x02tak\x01").c_str()), 0);
  const auto& events = ui::Events();
  // Each of the five calls leaves one event, in the order of the calls, closing the box included.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, "message-box");
  EXPECT_EQ(events[1].kind, "status");
  EXPECT_EQ(events[1].text, "3 pliki");
  EXPECT_EQ(events[1].style, 0x200);
  EXPECT_EQ(events[2].kind, "close-status");
  EXPECT_EQ(events[3].kind, "formatted-message");
  EXPECT_EQ(events[3].title, "STOP!!!");
  EXPECT_EQ(events[3].text, "Błąd");
  EXPECT_EQ(events[3].number, 15000);
  EXPECT_EQ(events[3].style, 0xF001);
  // The event keeps both forms: the text with its emphasis marks, the rendered one as a reader
  // sees it.
  EXPECT_EQ(events[4].text, "Gotowe: \x02tak\x01");
  EXPECT_EQ(events[4].rendered, "Gotowe: tak");
}

// Counts the runs, so a second, unwanted run would show both here and in the result, 20 instead of
// 10.
int menu_runs = 0;
i32 SHOPLINK_HOSTCALL CountingAction() { return ++menu_runs * 10; }

TEST_F(HostUiOperations, AMenuItemRunsByItsHotKeyInEitherCase) {
  devhost::HostMenu menu;
  menu.number = 7;
  // The tildes enclose the hot key's letter in the label. The second item has no action at all.
  menu.items = {{Host("~Z~amów"), 'Z', 1, &CountingAction}, {"~N~ic", 'N', 2, nullptr}};
  std::int32_t result = -1;
  EXPECT_TRUE(ui::RunMenuItem(menu, 'z', &result));
  EXPECT_EQ(result, 10);
  // No item has this key: the call returns false, runs nothing and records nothing, as the counts
  // below confirm.
  EXPECT_FALSE(ui::RunMenuItem(menu, 'x', &result));
  EXPECT_EQ(menu_runs, 1);
  ASSERT_EQ(ui::Events().size(), 1u);
  EXPECT_EQ(ui::Events()[0].kind, "menu-action");
  EXPECT_EQ(ui::Events()[0].title, "Zamów");
  // The answer is the item's own key, "Z", not the "z" that was typed, and the title has lost its
  // tildes.
  EXPECT_EQ(ui::Events()[0].answer, "Z");
  EXPECT_EQ(ui::Events()[0].number, 10);
}

TEST_F(HostUiOperations, FatalErrorEndsTheProcessWithItsExitCode) {
  std::string transcript = ::testing::TempDir() + "host_ui_fatal_" + std::to_string(getpid()) + ".jsonl";
  // The call ends its process, so it runs in a child and the test reads the exit code from
  // outside.
  pid_t child = fork();
  if (child == 0) {
    // Set after the fork, so the transcript path changes only in the child's copy of the options.
    devhost::Options().transcript_path = transcript;
    std::freopen("/dev/null", "w", stdout);
    torlen_FatalError(1472);
    _exit(0);  // not reached
  }
  int status = 0;
  waitpid(child, &status, 0);
  // An exit code exists only if the child ended by itself and not by a signal, so this is checked
  // before the code is read. Had the call returned, the code would be 0.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 86);
  std::ifstream in(transcript);
  std::string line;
  // The event must have reached the file before the process ended. It is the first line because
  // SetUp had cleared the events.
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find("\"kind\":\"fatal-error\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"number\":1472"), std::string::npos) << line;
  std::remove(transcript.c_str());
}

}  // namespace
