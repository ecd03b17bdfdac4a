/*
 * Keeps one number in an optional that the first call fills from the host's settings and the test
 * functions fill or empty.
 */
#include "frame/installation_profile.h"

#include <cstdint>
#include <optional>

#include "frame/host_api.h"

namespace shoplink::frame {
namespace {

std::optional<int> profile;

}  // namespace

int InstallationProfile() {
  if (!profile) {
    std::int16_t value = 0;
    // A nonzero result discards whatever the read left in value.
    if (host::IniValue("EWIKLO.INI", 1, "Sklep", "Profil", "%d", &value) != 0) value = 0;
    profile = value;
  }
  return *profile;
}

void SetInstallationProfileForTesting(int value) { profile = value; }

void ResetInstallationProfileForTesting() { profile.reset(); }

}  // namespace shoplink::frame
