// The names the settings live under: files, sections and the keys that are
// not fields of ShopSettings (those bear their field's name).
#pragma once

namespace shoplink::config::names {

// The main settings file, and the one of installation profile 1.
inline constexpr const char* kMainFile = "EWIKLO.INI";
inline constexpr const char* kMainFileProfile1 = "VOZ.INI";
// In the host's local directory, joined with AppendFileName.
inline constexpr const char* kLocalFile = "EWIKLOLOCAL.INI";
// Appended directly to the local directory's text, no separator inserted.
inline constexpr const char* kImageFile = "sklepObr.ini";

inline constexpr const char* kShopSection = "SklepWWW";
inline constexpr const char* kImageSection = "Sciezki";

// Installation data: always in "EWIKLO.INI", whatever the profile.
inline constexpr const char* kInstallationFile = "EWIKLO.INI";
inline constexpr const char* kInstallationSection = "Instalacja";
// Also "UserFTP.<profile>" and "AuthKey.<profile>", the profile in decimal.
inline constexpr const char* kPlaceholderHostKey = "PlaceholderHost";
inline constexpr const char* kPlaceholderPasswordKey = "PlaceholderPassword";
inline constexpr const char* kPlaceholderKeyKey = "PlaceholderKey";

}  // namespace shoplink::config::names
