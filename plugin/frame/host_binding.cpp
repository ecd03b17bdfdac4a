#include "frame/host_binding.h"

#include <cstdio>

#include "frame/module_identity.h"
#include "platform/platform.h"

// Defined in host_binding_stubs.S: the slots themselves, initialised to their
// binding stubs, and one 16-byte continuation thunk per slot.
extern "C" {
extern shoplink::frame::HostProc shoplink_host_slots[shoplink::frame::kHostImportCount];
extern const unsigned char shoplink_binding_stubs[];
extern const unsigned char shoplink_continue_thunks[];
shoplink::frame::HostProc shoplink_bind_slot(std::uint32_t index);
}

namespace shoplink::frame {
namespace {

constexpr std::size_t kStubSize = 16;

constinit MissingImportRecord missing_imports = {};

void RecordMissing(std::uint16_t ordinal) {
  if (missing_imports.count < kRecordedMissingImports) missing_imports.ordinals[missing_imports.count] = ordinal;
  ++missing_imports.count;
  char message[1024];
  std::snprintf(message, sizeof message, "Brak funkcji o numerze %d\n", ordinal);
  if (platform::DebuggerPresent()) platform::DebugOutput(message);
}

HostProc CodeAt(const unsigned char* base, std::size_t index) {
  return reinterpret_cast<HostProc>(reinterpret_cast<std::uintptr_t>(base + index * kStubSize));
}

// One binding initialiser per slot. Objects of one translation unit are
// constructed in the order of their definitions, which is the table order.
struct BindingInitialiser {
  explicit BindingInitialiser(HostOp op) { BindHostImport(op); }
};

}  // namespace

const MissingImportRecord& MissingImports() { return missing_imports; }

HostProc HostImportSlot(HostOp op) { return shoplink_host_slots[static_cast<std::size_t>(op)]; }

HostProc HostImportThunk(HostOp op) { return CodeAt(shoplink_continue_thunks, static_cast<std::size_t>(op)); }

HostProc BindHostImport(HostOp op) {
  std::uint16_t ordinal = OrdinalOf(op);
  HostProc proc = platform::FindExportByOrdinal(HostModule(), ordinal);
  shoplink_host_slots[static_cast<std::size_t>(op)] = proc;
  if (proc == nullptr) RecordMissing(ordinal);
  return proc;
}

void UnbindHostImportForTesting(HostOp op) {
  std::size_t index = static_cast<std::size_t>(op);
  shoplink_host_slots[index] = CodeAt(shoplink_binding_stubs, index);
}

#define SHOPLINK_HOST_OP_INITIALISER(ordinal, name) const BindingInitialiser bind_##name{HostOp::name};
SHOPLINK_HOST_OPERATIONS(SHOPLINK_HOST_OP_INITIALISER)
#undef SHOPLINK_HOST_OP_INITIALISER

}  // namespace shoplink::frame

// Called by a binding stub with its slot's index.
extern "C" shoplink::frame::HostProc shoplink_bind_slot(std::uint32_t index) {
  return shoplink::frame::BindHostImport(static_cast<shoplink::frame::HostOp>(index));
}
