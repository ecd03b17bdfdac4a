// Operations the plug-in binds but never calls: they answer 0 and are
// recorded, so that a test sees any call that reaches them.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

#define DEVHOST_DEFINE_UNUSED(ordinal)                      \
  DEVHOST_OP i32 torlen_HostOperation##ordinal() {          \
    devhost::RecordCall(ordinal, "HostOperation" #ordinal); \
    return 0;                                               \
  }
DEVHOST_UNUSED_OPERATIONS(DEVHOST_DEFINE_UNUSED)
#undef DEVHOST_DEFINE_UNUSED
