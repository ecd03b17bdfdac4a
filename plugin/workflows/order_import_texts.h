// The texts of the order import, as host text, and the files it names.
#pragma once

#include "text/host_text.h"

namespace shoplink::workflows::import_texts {

using namespace shoplink::text_literals;

inline constexpr auto& kNotice = "Uwaga"_host;
inline constexpr auto& kInformation = "Komunikat"_host;

inline constexpr auto& kImportInactive = "Opcja importu nieaktywna"_host;
inline constexpr auto& kReadingSettings = "Odczytywanie konf. sklepu"_host;
inline constexpr auto& kSavingDefinition = "Zapisywanie konf. sklepu"_host;
inline constexpr auto& kImportFromWeb = "Import z WWW"_host;
inline constexpr auto& kUniversalImport = "Import uniwersalny"_host;

// The answer file of the order script: the order file the host imports, a
// bare name in the host's working directory.
inline constexpr const char* kOrderFile = "zamowienia.txt";

}  // namespace shoplink::workflows::import_texts
