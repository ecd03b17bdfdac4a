#include <gtest/gtest.h>

#include "frame/host_binding.h"
#include "frame/module_identity.h"

namespace {

using shoplink::frame::MissingImports;

TEST(Binding, EveryOrdinalOfTheHostIsBound) {
  EXPECT_EQ(MissingImports().count, 0u);
}

}  // namespace
