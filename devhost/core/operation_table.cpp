#include "devhost/core/operation_table.h"

#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"
#include "frame/host_ordinals.h"

namespace devhost {
namespace {

#define DEVHOST_OPERATION_ENTRY(ordinal, name) {ordinal, #name, reinterpret_cast<Proc>(&torlen_##name)},
// Initialised statically (address constants), so it is complete before any
// constructor runs: the plug-in may bind while the program starts.
const Operation kOperations[] = {
    SHOPLINK_HOST_OPERATIONS(DEVHOST_OPERATION_ENTRY){SHOPLINK_HOST_FEATURE_QUERY_ORDINAL, "HostFeatureQuery",
                                                      reinterpret_cast<Proc>(&torlen_HostFeatureQuery)},
};
#undef DEVHOST_OPERATION_ENTRY

constexpr std::size_t kOperationCount = sizeof kOperations / sizeof kOperations[0];
static_assert(kOperationCount == 125);

const Operation* Find(std::uint16_t ordinal) {
  for (const Operation& operation : kOperations) {
    if (operation.ordinal == ordinal) return &operation;
  }
  return nullptr;
}

}  // namespace

const Operation* Operations(std::size_t* count) {
  *count = kOperationCount;
  return kOperations;
}

Proc FindOperation(std::uint16_t ordinal) {
  if (Options().omitted_ordinals.count(ordinal) != 0) return nullptr;
  const Operation* operation = Find(ordinal);
  return operation ? operation->proc : nullptr;
}

const char* OperationName(std::uint16_t ordinal) {
  const Operation* operation = Find(ordinal);
  return operation ? operation->name : nullptr;
}

}  // namespace devhost
