#include "devhost/core/tables.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "devhost/core/host_state.h"
#include "devhost/core/ui/transcript.h"

namespace devhost {
namespace {

std::vector<TableDefinition>& Definitions() {
  static std::vector<TableDefinition> definitions = {
      {35, 1536, "k4"},         {41, 397, "p_zwrot_dok"}, {44, 1469, "Tspr"},
      {45, 515, "Tspr_dok"},    {46, 949, "Tspr_kor"},    {47, 256, "Tspr_kor_dok"},
      {48, 216, "w3"},          {49, 1024, "k9"},         {51, 435, "k11"},
      {52, 901, "Tzak"},        {53, 626, "Tzak_dok"},    {59, 2750, "d_dek"},
      {96, 235, "kategorie"},   {99, 675, "P_zwrot"},     {261, 2021, "rozmiarowka"},
      {275, 108, "Zamienniki"},
  };
  return definitions;
}

// The tables whose descriptors start with a hook of the host's own: the
// tables the host processes records of.
constexpr int kTablesWithHostHooks[] = {35, 41, 44, 45, 46, 47, 48, 49, 51, 52, 53, 59, 99, 261, 275};

template <std::size_t I>
i32 SHOPLINK_HOSTCALL RecordingHook(HookArgument a1, HookArgument a2, HookArgument a3, HookArgument a4, HookArgument a5,
                                    HookArgument a6, HookArgument a7, HookArgument a8, HookArgument a9,
                                    HookArgument a10, HookArgument a11) {
  HostHookCalls().push_back({kTablesWithHostHooks[I], {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11}});
  ui::UiEvent event;
  event.kind = "table-hook";
  event.text = "event " + std::to_string(a1) + " kind " + std::to_string(a2);
  event.number = kTablesWithHostHooks[I];
  event.has_number = true;
  ui::Record(std::move(event));
  return 0;
}

template <std::size_t... I>
constexpr std::array<TableHook, sizeof...(I)> MakeHooks(std::index_sequence<I...>) {
  return {&RecordingHook<I>...};
}

constexpr auto kHostHooks = MakeHooks(std::make_index_sequence<std::size(kTablesWithHostHooks)>());

// A descriptor and the record buffer it points to.
struct Table {
  TableDescriptor descriptor{};
  std::unique_ptr<unsigned char[]> record;
};

std::map<int, std::unique_ptr<Table>>& Tables() {
  static std::map<int, std::unique_ptr<Table>> tables;
  return tables;
}

const TableDefinition* Definition(int number) {
  for (const TableDefinition& definition : Definitions()) {
    if (definition.number == number) return &definition;
  }
  return nullptr;
}

}  // namespace

const std::vector<TableDefinition>& TableDefinitions() { return Definitions(); }

void DefineTable(int number, int record_size, const char* name) {
  std::vector<TableDefinition>& definitions = Definitions();
  for (TableDefinition& definition : definitions) {
    if (definition.number == number) {
      definition.record_size = record_size;
      definition.name = name;
      return;
    }
  }
  auto at = std::find_if(definitions.begin(), definitions.end(),
                         [number](const TableDefinition& definition) { return definition.number > number; });
  definitions.insert(at, {number, record_size, name});
}

TableDescriptor* FindTable(int number) {
  if (Options().missing_tables.count(number) != 0) return nullptr;
  auto& tables = Tables();
  auto found = tables.find(number);
  if (found != tables.end()) return &found->second->descriptor;
  const TableDefinition* definition = Definition(number);
  if (definition == nullptr) return nullptr;

  int size = definition->record_size;
  auto other = Options().table_record_sizes.find(number);
  if (other != Options().table_record_sizes.end()) size = other->second;
  auto table = std::make_unique<Table>();
  std::size_t buffer_size = static_cast<std::size_t>(std::max({size, definition->record_size, 1}));
  table->record = std::make_unique<unsigned char[]>(buffer_size);
  std::memset(table->record.get(), 0, buffer_size);
  table->descriptor.number = static_cast<std::int16_t>(number);
  table->descriptor.record_size = static_cast<std::int16_t>(size);
  table->descriptor.record = table->record.get();
  table->descriptor.hook = HostOwnHook(number);
  TableDescriptor* descriptor = &table->descriptor;
  tables.emplace(number, std::move(table));
  return descriptor;
}

unsigned char* RecordBuffer(int number) {
  TableDescriptor* descriptor = FindTable(number);
  return descriptor != nullptr ? descriptor->record : nullptr;
}

std::vector<HookCall>& HostHookCalls() {
  static std::vector<HookCall> calls;
  return calls;
}

TableHook HostOwnHook(int number) {
  for (std::size_t i = 0; i < std::size(kTablesWithHostHooks); ++i) {
    if (kTablesWithHostHooks[i] == number) return kHostHooks[i];
  }
  return nullptr;
}

i32 CallTableHook(int number, const std::array<HookArgument, 11>& a) {
  TableDescriptor* descriptor = FindTable(number);
  if (descriptor == nullptr || descriptor->hook == nullptr) return 0;
  return descriptor->hook(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);
}

}  // namespace devhost
