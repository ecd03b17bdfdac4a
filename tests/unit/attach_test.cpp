// Attaching the plug-in to the in-process development host: what it
// installs and puts back, its hooks and event handler passing calls on, the
// process switch, the refusals and their diagnosis, the menu record as the
// host reads it, and the first-run notice.
#include "frame/attach.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalog/actions/actions.h"
#include "devhost/core/codepage.h"
#include "devhost/core/host_events.h"
#include "devhost/core/host_menu.h"
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"
#include "devhost/core/plugin_observations.h"
#include "devhost/core/tables.h"
#include "devhost/core/ui/transcript.h"
#include "frame/diagnosis.h"
#include "frame/first_run_notice.h"
#include "frame/installation_profile.h"
#include "frame/module_identity.h"
#include "frame/record_size_check.h"
#include "frame/table_hooks.h"
#include "scratch_installation.h"
#include "workflows/workflows.h"

// Calls the plug-in's two exported entries inside the test process and checks what the development
// host saw: table hooks, event handlers, menus, messages and the queries made to it. Ordinal 30001
// attaches when given a feature query function and detaches when given null; 30008 registers the
// menu afterwards. Options, tables and observation lists are shared by the whole process, so the
// fixture resets the first two around each test, while tests clear a list or compare its length
// before and after. The one case that changes a table's record size runs in a forked child.
extern "C" std::int32_t shoplink_ordinal_30001(shoplink::frame::HostFeatureQueryFn entry, void* plugin_info);
// Registers the menu, even after a refused attach. A nonzero argument also asks for the message
// that explains why the plug-in is not active; with 0 no diagnosis is shown.
extern "C" std::int32_t shoplink_ordinal_30008(std::int32_t explain);

namespace {

namespace frame = shoplink::frame;
using devhost::HostOptions;

// The order is the one in which the hooks are installed. The forked test depends on it: a wrong
// size at 49 means 45 and 44 were already written and must be restored, while 35 was not reached.
constexpr int kHookedTables[] = {45, 44, 49, 35};
constexpr const char* kDisplayName = "Integracja ze sklepem internetowym";

std::int32_t Attach() { return shoplink_ordinal_30001(&torlen_HostFeatureQuery, nullptr); }
std::int32_t Detach() { return shoplink_ordinal_30001(nullptr, nullptr); }

devhost::TableHook HookOf(int table) { return devhost::FindTable(table)->hook; }

using devhost::HookArgument;
// Neither the host's hook nor the plug-in's. Placed in a table before an attach, it shows by its
// address whether the entry was written at all, even if the host's own hook was put there.
i32 SHOPLINK_HOSTCALL SentinelHook(HookArgument, HookArgument, HookArgument, HookArgument, HookArgument, HookArgument,
                                   HookArgument, HookArgument, HookArgument, HookArgument, HookArgument) {
  return 99;
}

class AttachTest : public shoplink::testing::ScratchInstallation {
 protected:
  void SetUp() override {
    ScratchInstallation::SetUp();
    // The options are saved before anything is changed, for TearDown to restore. Clearing the
    // answers keeps a queued reply from deciding the first-run notice.
    saved_ = devhost::Options();
    devhost::Options().answers.clear();
    devhost::ResetEventsForTesting();
    for (int table : kHookedTables) devhost::FindTable(table)->hook = devhost::HostOwnHook(table);
  }
  void TearDown() override {
    // Detaching comes first, while the host still has the state the plug-in attached to. It also
    // runs after tests that have already detached, so a second detach has to be harmless.
    Detach();
    devhost::Options() = saved_;
    devhost::ResetEventsForTesting();
    // A profile forced by one test would otherwise stay in force for the next.
    frame::ResetInstallationProfileForTesting();
    ScratchInstallation::TearDown();
  }
  std::vector<devhost::ui::UiEvent> EventsOfKind(const std::string& kind) const {
    // Only events since this test's start are looked at, as the event list goes on growing through
    // the whole process. The result holds copies and stays valid when more events arrive.
    std::vector<devhost::ui::UiEvent> found;
    for (const auto& event : UiEventsSinceStart()) {
      if (event.kind == kind) found.push_back(event);
    }
    return found;
  }
  // A hook counts as the plug-in's when it is not the host's own, so SentinelHook would pass too;
  // use this only where no sentinel is placed. It is not the opposite of HostHooksInPlace: with
  // some of the four tables hooked, both are false.
  bool PluginHooksInstalled() const {
    for (int table : kHookedTables) {
      if (HookOf(table) == devhost::HostOwnHook(table)) return false;
    }
    return true;
  }
  bool HostHooksInPlace() const {
    for (int table : kHookedTables) {
      if (HookOf(table) != devhost::HostOwnHook(table)) return false;
    }
    return true;
  }

 private:
  HostOptions saved_;
};

TEST_F(AttachTest, AttachInstallsEverythingAndDetachPutsItBack) {
  unsigned char info[40];
  std::memset(info, 0x55, sizeof info);
  ASSERT_EQ(shoplink_ordinal_30001(&torlen_HostFeatureQuery, info), 0);
  // The name has 34 characters, so comparing 35 bytes includes its NUL. The byte after it must
  // keep the 0x55 fill.
  EXPECT_EQ(std::memcmp(info, kDisplayName, 35), 0);
  EXPECT_EQ(info[35], 0x55) << "PluginInfo is 35 bytes";
  ASSERT_FALSE(devhost::FeatureQueries().empty());
  // The last query of a successful attach asks for feature bit 0 alone.
  EXPECT_EQ(devhost::FeatureQueries().back().what, 1);
  EXPECT_EQ(devhost::FeatureQueries().back().mask, 1);

  EXPECT_TRUE(PluginHooksInstalled());
  EXPECT_NE(devhost::CurrentEventHandler(devhost::kPluginHostEvent), devhost::HostEventHandlerOfHost());
  auto notices = EventsOfKind("notice");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].number, 1194);
  EXPECT_EQ(notices[0].title, kDisplayName);
  // There was no file before. With no answer queued, the notice is shown and 0 is stored, so it
  // will appear again at the next start.
  EXPECT_EQ(ReadFile("EWIKLO.INI"), "[Sklep]\r\nPytaj=0\r\n");

  // Each hook passes the call on to the host's hook with all eleven values,
  // pointers among them (the host hands over its list rows that way).
  int rows[2] = {};
  const auto row = reinterpret_cast<devhost::HookArgument>(&rows[0]);
  const auto position = reinterpret_cast<devhost::HookArgument>(&rows[1]);
  for (int table : kHookedTables) {
    SCOPED_TRACE(table);
    // The values differ from one another, so swapped arguments would be noticed. -2 checks the
    // sign, and the two addresses would be damaged if an argument were narrowed to 32 bits on a
    // 64-bit build.
    std::array<devhost::HookArgument, 11> arguments = {table, -2, 3, row, 5, position, 7, 8, 9, 10, 0x7FFFFFFF};
    devhost::HostHookCalls().clear();
    EXPECT_EQ(devhost::CallTableHook(table, arguments), 0);
    ASSERT_EQ(devhost::HostHookCalls().size(), 1u);
    EXPECT_EQ(devhost::HostHookCalls()[0].table, table);
    EXPECT_EQ(devhost::HostHookCalls()[0].arguments, arguments);
  }
  devhost::HostEventCalls().clear();
  // The host handler's own result has to come back through the plug-in's handler, besides the two
  // arguments reaching it.
  EXPECT_EQ(devhost::FireHostEvent(devhost::kPluginHostEvent, 5, 0x1234), devhost::kHostHandlerResult);
  ASSERT_EQ(devhost::HostEventCalls().size(), 1u);
  EXPECT_EQ(devhost::HostEventCalls()[0].first, 5);
  EXPECT_EQ(devhost::HostEventCalls()[0].second, 0x1234);

  EXPECT_EQ(shoplink_ordinal_30008(0), 0);
  EXPECT_EQ(devhost::RegisteredMenus().size(), 1u);
  EXPECT_TRUE(EventsOfKind("formatted-message").empty()) << "no diagnosis unless asked";

  // The count is taken just before the detach, so that exactly one unhooking, of the plug-in's
  // event, can be shown.
  std::size_t unhooked = devhost::UnhookedEvents().size();
  EXPECT_EQ(Detach(), 0);
  EXPECT_TRUE(HostHooksInPlace());
  EXPECT_EQ(devhost::CurrentEventHandler(devhost::kPluginHostEvent), devhost::HostEventHandlerOfHost());
  EXPECT_TRUE(devhost::RegisteredMenus().empty());
  ASSERT_EQ(devhost::UnhookedEvents().size(), unhooked + 1);
  EXPECT_EQ(devhost::UnhookedEvents().back(), devhost::kPluginHostEvent);
}

TEST_F(AttachTest, InstallingTwiceChangesNothing) {
  ASSERT_EQ(Attach(), 0);
  std::vector<devhost::TableHook> installed;
  for (int table : kHookedTables) installed.push_back(HookOf(table));
  // Installing again must not save the current hook as the one to pass calls on to: that would by
  // now be the plug-in's own, and a call would go round in circles instead of reaching the host.
  EXPECT_EQ(frame::InstallTableHooks(), 0);
  EXPECT_EQ(Attach(), 0);
  for (std::size_t i = 0; i < installed.size(); ++i) EXPECT_EQ(HookOf(kHookedTables[i]), installed[i]);
  // Still chained to the host's hooks, not to themselves.
  devhost::HostHookCalls().clear();
  devhost::CallTableHook(49, {});
  EXPECT_EQ(devhost::HostHookCalls().size(), 1u);
  devhost::HostEventCalls().clear();
  devhost::FireHostEvent(devhost::kPluginHostEvent, 0, 1);
  EXPECT_EQ(devhost::HostEventCalls().size(), 1u);
  Detach();
  EXPECT_TRUE(HostHooksInPlace());
}

TEST_F(AttachTest, EventHandlerPassesEveryCallOnWhenThereIsAHandlerBefore) {
  using Previous = HostOptions::PreviousEventHandler;
  struct Case {
    const char* name;
    int profile;
    i32 code;
    Previous previous;
    i32 result;
  };
  // The result is the host handler's whenever there is one, whatever the profile and code; without
  // one it is 0. The third case has 0x0003FFFE, whose low 16 bits are 0xFFFE, the same code as in
  // the cases before it.
  const Case cases[] = {
      {"status code in another profile", 0, 0xFFFE, Previous::kHost, devhost::kHostHandlerResult},
      {"status code in profile 44", 44, 0xFFFE, Previous::kHost, devhost::kHostHandlerResult},
      {"only the low 16 bits are the code", 7, 0x0003FFFE, Previous::kHost, devhost::kHostHandlerResult},
      {"another code", 44, 0x0010, Previous::kHost, devhost::kHostHandlerResult},
      {"an empty cell", 0, 0xFFFE, Previous::kEmptyCell, 0},
      {"no cell", 44, 0xFFFE, Previous::kNone, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    devhost::ResetEventsForTesting();
    // The kind of previous handler has to be chosen after the reset and before the attach, so that
    // registering the plug-in's handler already meets it.
    devhost::Options().previous_event_handler = test.previous;
    frame::SetInstallationProfileForTesting(test.profile);
    ASSERT_EQ(Attach(), 0);
    devhost::HostEventCalls().clear();
    EXPECT_EQ(devhost::FireHostEvent(devhost::kPluginHostEvent, 11, test.code), test.result);
    EXPECT_EQ(devhost::HostEventCalls().size(), test.previous == Previous::kHost ? 1u : 0u);
    std::size_t unhooked = devhost::UnhookedEvents().size();
    Detach();
    // Without a cell there is nothing to unhook.
    EXPECT_EQ(devhost::UnhookedEvents().size(), unhooked + (test.previous == Previous::kNone ? 0 : 1));
  }
}

TEST_F(AttachTest, TheSwitchFromArgumentOneOnKeepsThePluginOut) {
  struct Case {
    std::vector<std::wstring> arguments;
    bool switched_off;
  };
  // Argument 0 is the program's own name, so the switch there has no effect, alone or followed by
  // others. From argument 1 on it counts at any position and in any letter case.
  const Case cases[] = {
      {{L"-w=wylaczwtyczki"}, false},
      {{L"-w=wylaczwtyczki", L"-x"}, false},
      {{L"devhost", L"-w=wylaczwtyczki"}, true},
      {{L"devhost", L"-x", L"-W=WylaczWtyczki"}, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::PrintToString(test.arguments.size()) + " arguments, last " +
                 std::string(test.arguments.back().begin(), test.arguments.back().end()));
    devhost::Options().arguments = test.arguments;
    // Noted switches and notices pile up over the cases, so each case compares with the counts
    // from before its attach.
    std::size_t noted = devhost::NotedSwitches().size();
    std::size_t notices = EventsOfKind("notice").size();
    // An attach kept out by the switch still returns 0; only the hooks, the handler and the noted
    // switch tell the two outcomes apart.
    EXPECT_EQ(Attach(), 0);
    if (test.switched_off) {
      EXPECT_TRUE(HostHooksInPlace());
      EXPECT_EQ(devhost::CurrentEventHandler(devhost::kPluginHostEvent), devhost::HostEventHandlerOfHost());
      EXPECT_EQ(EventsOfKind("notice").size(), notices);
      ASSERT_EQ(devhost::NotedSwitches().size(), noted + 1);
      // The switch is noted as it was given, with its own capitals.
      EXPECT_EQ(devhost::NotedSwitches().back(), test.arguments.back());
    } else {
      EXPECT_TRUE(PluginHooksInstalled());
      EXPECT_EQ(devhost::NotedSwitches().size(), noted);
    }
    Detach();
  }
}

TEST_F(AttachTest, RefusalsInstallNothingAndTheDiagnosisNamesTheCause) {
  std::string name = frame::FileName();
  struct Case {
    const char* name;
    // Changes the options for one case; the loop restores them afterwards, so the cases do not add
    // up.
    void (*setup)(HostOptions&);
    std::int32_t result;
    std::string diagnosis;
    // The order of the checks: how often the attach asks the host to accept
    // the module, and what the diagnosis asks of the feature entry and the
    // host after it (the feature query (1, -1) first, then the checks run
    // again when the earlier causes do not apply).
    std::size_t attach_acceptance_checks;
    std::vector<std::pair<i32, i32>> diagnosis_feature_queries;
    std::size_t diagnosis_acceptance_checks;
  };
  // Missing bit 0 alone is no refusal: the attach returns 0 and only the diagnosis says the module
  // is inactive. With bits 0 and 1 missing the attach fails before the host is asked to accept the
  // module, hence 0 acceptance checks. The diagnosis stops at the first cause found: a missing
  // feature needs one query, a refusing host one query and one check, and the other two causes
  // both queries and two checks.
  const Case cases[] = {
      {"feature bit 0 only",
       [](HostOptions& o) { o.missing_feature_bits = 1; },
       0,
       "Moduł \"" + name + "\" nie został poprawnie zainicjowany,\nwięc NIE BĘDZIE AKTYWNY!",
       1,
       {{1, -1}, {1, 1}},
       2},
      {"feature bits 0 and 1",
       [](HostOptions& o) { o.missing_feature_bits = 3; },
       -1,
       "Program nie obsługuje cech 0x00000002,\nktóre są niezbędne dla modułu 'Integracja ze sklepem internetowym'.",
       0,
       {{1, -1}},
       0},
      {"the host refuses the module",
       [](HostOptions& o) {
         o.refuse_module = true;
         o.refusal_reason = "Moduł zablokowany";
       },
       -1,
       "Moduł zablokowany",
       1,
       {{1, -1}},
       1},
      {"another interface version",
       [](HostOptions& o) { o.interface_version = 111; },
       -1,
       "Moduł \"" + name + "\" i program występują w różnych wersjach!\n\nZostał zakualizowany tylko program albo " +
           "tylko moduł,\na nie oba jednocześnie! Aby naprawić tę sytuację\nzainstaluj aktualizację programu wraz " +
           "z modułem \"" + name + "\".\n\nMODUŁ NIE ZOSTANIE ZAŁADOWANY!!!\n",
       1,
       {{1, -1}, {1, 1}},
       2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    HostOptions saved = devhost::Options();
    test.setup(devhost::Options());
    // Tables the plug-in must not touch when refused.
    for (int table : kHookedTables) devhost::FindTable(table)->hook = &SentinelHook;
    std::size_t unhooked = devhost::UnhookedEvents().size();
    std::size_t checks = devhost::CheckedInstances().size();
    EXPECT_EQ(Attach(), test.result);
    EXPECT_EQ(devhost::CheckedInstances().size() - checks, test.attach_acceptance_checks);
    // Counted afresh after the attach, so that only what the diagnosis itself asks is compared
    // below.
    checks = devhost::CheckedInstances().size();
    std::size_t queries = devhost::FeatureQueries().size();
    EXPECT_EQ(shoplink_ordinal_30008(1), 0);
    std::vector<std::pair<i32, i32>> asked;
    for (std::size_t i = queries; i < devhost::FeatureQueries().size(); ++i) {
      asked.emplace_back(devhost::FeatureQueries()[i].what, devhost::FeatureQueries()[i].mask);
    }
    EXPECT_EQ(asked, test.diagnosis_feature_queries);
    EXPECT_EQ(devhost::CheckedInstances().size() - checks, test.diagnosis_acceptance_checks);
    for (std::size_t i = checks; i < devhost::CheckedInstances().size(); ++i) {
      EXPECT_EQ(devhost::CheckedInstances()[i], frame::Instance());
    }
    auto messages = EventsOfKind("formatted-message");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().title, "STOP!!!");
    EXPECT_EQ(messages.back().number, 15000);
    EXPECT_EQ(messages.back().style, 0xF001);
    EXPECT_EQ(messages.back().text, test.diagnosis);
    // One menu, not a growing number: the Detach at the end of each case removes it again.
    EXPECT_EQ(devhost::RegisteredMenus().size(), 1u) << "the menu is registered in every case";
    Detach();
    // Only the attaches that return -1 are held to this. The bit 0 case returns 0, and its hooks
    // are not looked at here.
    if (test.result != 0) {
      for (int table : kHookedTables) EXPECT_EQ(HookOf(table), &SentinelHook) << table;
      EXPECT_EQ(devhost::UnhookedEvents().size(), unhooked) << "no handler was registered";
    }
    // A refused attach leaves the sentinels in place and so does its detach, so the host's hooks
    // are put back by hand for the next case.
    for (int table : kHookedTables) devhost::FindTable(table)->hook = devhost::HostOwnHook(table);
    devhost::Options() = saved;
  }
}

// The record-size list lives for the process: this case runs in a forked copy.
TEST_F(AttachTest, AHookedTableOfAnotherSizeAtHookTimeUndoesTheHooksBeforeIt) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::ostringstream failures;
    // A failed expectation in the child would not reach the parent's test result. The child
    // collects the names of failed checks instead and sends them through the pipe as text.
    auto check = [&](bool ok, const char* what) {
      if (!ok) failures << what << "; ";
    };
    check(Attach() == 0, "first attach");
    Detach();
    // The first attach passed with the right size. The size changes only now, so the second attach
    // is the one that meets the mismatch, at the third table in hook order.
    devhost::FindTable(49)->record_size = 1000;
    devhost::FindTable(49)->hook = &SentinelHook;
    devhost::FindTable(35)->hook = &SentinelHook;
    std::size_t events = devhost::ui::Events().size();
    check(Attach() == -1, "second attach refused");
    check(HookOf(45) == devhost::HostOwnHook(45) && HookOf(44) == devhost::HostOwnHook(44), "45, 44 restored");
    check(HookOf(49) == &SentinelHook && HookOf(35) == &SentinelHook, "49, 35 never written");
    // A reference to the growing list, not a copy: further down, back() finds the report added by
    // the diagnosis.
    const auto& ui_events = devhost::ui::Events();
    check(ui_events.size() == events + 1 && ui_events.back().kind == "message" &&
              ui_events.back().text == "Program wymaga nowszej wtyczki!",
          "the message at once");
    // The refused attach undoes its table hooks but not its event handler. That is left to the
    // detach, which must therefore run after a refusal too, as checked at the end.
    check(devhost::CurrentEventHandler(devhost::kPluginHostEvent) != devhost::HostEventHandlerOfHost(),
          "the handler stays registered");
    const frame::RecordSizeEntry* entry = frame::RecordSizeList();
    // A single entry: the tables hooked before 49 matched, and the attach stopped there, so
    // nothing follows it in the list.
    check(entry != nullptr && entry->next == nullptr && entry->table == 49 && entry->expected == 1024 &&
              entry->found == 1000 && std::strcmp(entry->printed_name, "k9") == 0,
          "k9 listed once");
    shoplink_ordinal_30008(1);
    check(ui_events.back().kind == "formatted-message" &&
              ui_events.back().rendered.find("k9                   1024           1000") != std::string::npos,
          "the record-size report");
    Detach();
    check(devhost::CurrentEventHandler(devhost::kPluginHostEvent) == devhost::HostEventHandlerOfHost(),
          "unhooked at detach");
    std::string report = failures.str();
    // _exit ends the child at once, without the fixture's TearDown or exit handlers, so the
    // scratch folder stays for the parent and buffered output is not printed twice. Code 2 means
    // that the report could not be sent.
    if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  // The parent must close its own copy of the write end, or the read loop would never see the end
  // of the pipe. Reading to the end before waitpid also keeps the child from blocking on a full
  // pipe.
  close(fds[1]);
  std::string report;
  char buffer[512];
  ssize_t count;
  while ((count = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(count));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // The status tells of a child that crashed or could not write; the empty report tells that each
  // check held. An empty report alone would also come from a crash.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(report, "");
}

TEST_F(AttachTest, TheHostReadsTheMenuRecordAtItsOffsets) {
  ASSERT_EQ(Attach(), 0);
  ASSERT_EQ(shoplink_ordinal_30008(0), 0);
  ASSERT_EQ(devhost::RegisteredMenus().size(), 1u);
  // A reference into the host's list, which the detach below empties, so every use of it comes
  // before that.
  const devhost::HostMenu& menu = devhost::RegisteredMenus()[0];
  EXPECT_EQ(menu.word0, 0);
  EXPECT_EQ(menu.fixed2, 0x4009);
  EXPECT_EQ(menu.title, " eWikl~o~ ");
  EXPECT_EQ(menu.number, 32534);
  EXPECT_EQ(menu.word10, 0);
  EXPECT_EQ(menu.fixed12, -1);
  EXPECT_EQ(menu.block_fixed0, 0x4007);
  EXPECT_EQ(menu.item_count, 3);
  EXPECT_EQ(menu.block_fixed3, 10);
  EXPECT_EQ(menu.block_fixed14, 7);
  EXPECT_EQ(menu.block_word16, 0);
  EXPECT_EQ(menu.block_fixed18, 7);
  EXPECT_TRUE(menu.reserved_zero);
  EXPECT_EQ(menu.text_count, 3u);
  EXPECT_EQ(menu.action_count, 3u);
  // One key for each item, in item order, always a capital: the third text marks a small p
  // ("Im~p~ort") but its key is P.
  EXPECT_EQ(menu.hot_keys, "EAP");
  EXPECT_EQ(menu.number_count, 3u);
  const char* texts[] = {"~E~ksport danych na WWW", "~A~ktualizacja danych na WWW", "Im~p~ort zamówien z WWW"};
  const std::uint16_t numbers[] = {32509, 32512, 32510};
  const devhost::MenuAction actions[] = {&shoplink::catalog::ExportToWeb, &shoplink::catalog::UpdateOnWeb,
                                         &shoplink::workflows::ImportOrdersFromWeb};
  ASSERT_EQ(menu.items.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The record holds texts in the host's code page, so the UTF-8 literals are converted before
    // they are compared.
    EXPECT_EQ(menu.items[i].text, devhost::Utf8ToHost(texts[i]));
    EXPECT_EQ(menu.items[i].hot_key, "EAP"[i]);
    EXPECT_EQ(menu.items[i].number, numbers[i]);
    EXPECT_EQ(menu.items[i].action, actions[i]);
  }
  Detach();
  EXPECT_TRUE(devhost::RegisteredMenus().empty());
}

TEST_F(AttachTest, FirstRunNoticeFollowsTheSettingAndTheSilentFlag) {
  struct Case {
    const char* name;
    const char* ini;  // null: no file
    bool silent;
    const char* answer;
    bool shown;
    const char* ini_after;
  };
  // Pytaj=1 means no notice, and the file is left alone. In the other cases a value is written: 1
  // for "yes", 0 for "no". A missing or unreadable value counts as 0. On a silent host the notice
  // is skipped and the queued "yes" plays no part, but 0 is still written, which turns "Pytaj = 0"
  // into "Pytaj=0".
  const Case cases[] = {
      {"asked not to show", "[Sklep]\r\nPytaj=1\r\n", false, "yes", false, "[Sklep]\r\nPytaj=1\r\n"},
      {"no file; the user asks not to show it again", nullptr, false, "yes", true, "[Sklep]\r\nPytaj=1\r\n"},
      {"no key; the user keeps it", "[Sklep]\r\nProfil=0\r\n", false, "no", true, "[Sklep]\r\nProfil=0\r\nPytaj=0\r\n"},
      {"unreadable value", "[Sklep]\r\nPytaj=abc\r\n", false, "no", true, "[Sklep]\r\nPytaj=0\r\n"},
      {"silent host, Pytaj 0: written back", "[Sklep]\r\nPytaj = 0\r\n", true, "yes", false, "[Sklep]\r\nPytaj=0\r\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::filesystem::remove("EWIKLO.INI");
    if (test.ini != nullptr) WriteFile("EWIKLO.INI", test.ini);
    devhost::Options().silent = test.silent;
    // The whole queue is replaced, so an answer that a case did not use cannot be taken by the
    // next one.
    devhost::Options().answers = {test.answer};
    std::size_t notices = EventsOfKind("notice").size();
    EXPECT_EQ(frame::ShowFirstRunNotice(), 0);
    EXPECT_EQ(EventsOfKind("notice").size(), notices + (test.shown ? 1 : 0));
    EXPECT_EQ(ReadFile("EWIKLO.INI"), test.ini_after);
  }
}

TEST(AttachDiagnosisTexts, MissingFunctionsListOneOrTheFirstEightSorted) {
  struct Case {
    const char* name;
    std::uint32_t count;
    std::vector<std::uint16_t> recorded;
    std::string list;
    std::string pronoun;
  };
  // The count chooses the wording, singular for 1 and plural above it, while the numbers come from
  // the recorded list in ascending order. In the last case the count is 12 but only eight numbers
  // are recorded.
  const Case cases[] = {
      {"one", 1, {52030}, "funkcję o numerze 52030", "jej"},
      {"three", 3, {52030, 30018, 41611}, "funkcje o numerach 30018, 41611, 52030", "ich"},
      {"twelve: the eight recorded",
       12,
       {30018, 35802, 40008, 41611, 41613, 30005, 38417, 40101},
       "funkcje o numerach 30005, 30018, 35802, 38417, 40008, 40101, 41611, 41613",
       "ich"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    char buffer[frame::kDiagnosisBufferSize];
    // The third vector holds eight elements for a count of 12, so the formatter must stop at
    // eight; reading as many as the count says would run past the end of the vector.
    frame::FormatMissingFunctions(buffer, test.count, test.recorded.data());
    EXPECT_EQ(devhost::HostToUtf8(buffer),
              "Wtyczka \"Integracja ze sklepem internetowym\" potrzebuje zaimportować\n" + test.list +
                  " z modułu głównego,\njednak moduł główny " + test.pronoun +
                  " nie posiada. Aby naprawić tę sytuację\nzainstaluj aktualizację programu oraz wtyczki.\n\n"
                  "WTYCZKA NIE ZOSTANIE ZAŁADOWANA!!!\n");
  }
  char buffer[frame::kDiagnosisBufferSize];
  // A mask with all bits set is printed whole here, bit 0 included, as eight capital hex digits.
  EXPECT_EQ(devhost::HostToUtf8(frame::FormatMissingFeatures(buffer, 0xFFFFFFFFu)),
            "Program nie obsługuje cech 0xFFFFFFFF,\nktóre są niezbędne dla modułu 'Integracja ze sklepem "
            "internetowym'.");
}

}  // namespace
