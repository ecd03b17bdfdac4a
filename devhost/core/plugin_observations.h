// What the host saw the plug-in do while attaching, for the CLI and tests.
#pragma once

#include <string>
#include <vector>

#include "devhost/core/host_objects.h"

namespace devhost {

struct FeatureQueryCall {
  i32 what;
  i32 mask;
};

// Every call of the feature entry, in order.
std::vector<FeatureQueryCall>& FeatureQueries();

// Every switch the plug-in noted (NoteSwitch).
std::vector<std::wstring>& NotedSwitches();

// The instance handles CheckPluginModule was asked about.
std::vector<void*>& CheckedInstances();

}  // namespace devhost
