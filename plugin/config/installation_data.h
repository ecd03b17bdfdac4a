// Installation data: values that come with an installation's configuration,
// not with the plug-in. Some settings defaults are made from them: the
// placeholder host names, passwords and key text, the profile-specific FTP
// user names and the installations' default authentication keys; and the
// fields of an installation's order import definition.
//
// They are read (mode 1, never written) from section "Instalacja" of
// "EWIKLO.INI", whatever the profile; docs/settings.md lists the keys.
#pragma once

#include <span>

namespace shoplink::config {

enum class InstallationItem {
  kPlaceholderHost,      // "PlaceholderHost"
  kPlaceholderPassword,  // "PlaceholderPassword"
  kPlaceholderKey,       // "PlaceholderKey"
  kProfileFtpUser,       // "UserFTP.<profile>"
  kProfileAuthKey,       // "AuthKey.<profile>"
  // The fields of the profile's order import definition that differ from
  // the built-in one.
  kImportDefinitionFields,  // "ImportDefinition.<profile>"
};

// True when the installation has the item; `out` then holds it, cut at its
// capacity. False leaves `out` as it was.
bool ReadInstallationData(InstallationItem item, int profile, std::span<char> out);

}  // namespace shoplink::config
