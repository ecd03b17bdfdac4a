/*
 * Maps an installation item to its INI key, adding the profile number where the item has one per
 * profile, and reads it through ReadIniText, whose result and cutting rules pass through
 * unchanged.
 */
#include "config/installation_data.h"

#include <cstdio>

#include "config/ini_access.h"
#include "config/settings_texts.h"

namespace shoplink::config {

bool ReadInstallationData(InstallationItem item, int profile, std::span<char> out) {
  // The longest key is "ImportDefinition." with 17 characters; an int adds at most 11, so with the
  // terminator 29 bytes are needed.
  char key[32];
  switch (item) {
    case InstallationItem::kPlaceholderHost:
      std::snprintf(key, sizeof key, "%s", names::kPlaceholderHostKey);
      break;
    case InstallationItem::kPlaceholderPassword:
      std::snprintf(key, sizeof key, "%s", names::kPlaceholderPasswordKey);
      break;
    case InstallationItem::kPlaceholderKey:
      std::snprintf(key, sizeof key, "%s", names::kPlaceholderKeyKey);
      break;
    case InstallationItem::kProfileFtpUser:
      // Profile 7 reads "UserFTP.7".
      std::snprintf(key, sizeof key, "UserFTP.%d", profile);
      break;
    case InstallationItem::kProfileAuthKey:
      std::snprintf(key, sizeof key, "AuthKey.%d", profile);
      break;
    case InstallationItem::kImportDefinitionFields:
      std::snprintf(key, sizeof key, "ImportDefinition.%d", profile);
      break;
  }
  return ReadIniText(names::kInstallationFile, kModes12.read, names::kInstallationSection, key, out);
}

}  // namespace shoplink::config
