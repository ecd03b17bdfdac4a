/*
 * Fills one static record when the module loads, and the accessors read from it. The load hook
 * stores the handle first, derives the file name from the path, then looks for the host and its
 * feature entry. SetHostFeatureQuery can later replace that entry alone.
 */
#include "frame/module_identity.h"

#include <cstring>

#include "frame/host_ordinals.h"
#include "platform/platform.h"

namespace shoplink::frame {
namespace {

struct ModuleIdentity {
  void* instance = nullptr;
  char file_path[kModuleFilePathCapacity] = {};
  // Points into this same object, so a copied record would still refer to the original's buffer.
  const char* file_name = file_path;
  void* host_module = nullptr;
  HostFeatureQueryFn feature_query = nullptr;
};

// Constant-initialised, so it is valid before any constructor of the module
// has run: the early attach hook fills it first.
constinit ModuleIdentity identity;

constexpr std::uint32_t kProcessAttach = 1;

}  // namespace

// For "C:\shop/a.dll" the first step leaves "shop/a.dll" and the second "a.dll"; a path without
// separators comes back whole.
const char* FileNamePart(const char* path) {
  const char* name = path;
  if (const char* backslash = std::strrchr(name, '\\')) name = backslash + 1;
  if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
  return name;
}

bool OnModuleLoad(void* instance, std::uint32_t reason, void* /*reserved*/) {
  if (reason != kProcessAttach) return true;
  identity.instance = instance;
  platform::ModuleFileName(instance, identity.file_path, sizeof identity.file_path);
  identity.file_name = FileNamePart(identity.file_path);
  // Once the host is found, a repeated attach keeps the feature entry, including one set through
  // SetHostFeatureQuery.
  if (identity.host_module != nullptr) return true;
  identity.host_module = platform::FindLoadedModule("TORLEN");
  if (identity.host_module == nullptr) return true;
  identity.feature_query = reinterpret_cast<HostFeatureQueryFn>(
      platform::FindExportByOrdinal(identity.host_module, SHOPLINK_HOST_FEATURE_QUERY_ORDINAL));
  return true;
}

void* Instance() { return identity.instance; }
const char* FilePath() { return identity.file_path; }
const char* FileName() { return identity.file_name; }
void* HostModule() { return identity.host_module; }
HostFeatureQueryFn HostFeatureQuery() { return identity.feature_query; }
void SetHostFeatureQuery(HostFeatureQueryFn query) { identity.feature_query = query; }

}  // namespace shoplink::frame
