// The texts of the plug-in frame, as host text: the display name, the
// attach diagnosis, the menu, and the settings the frame reads.
#pragma once

#include "text/host_text.h"

namespace shoplink::frame::texts {

using namespace shoplink::text_literals;

// Given to the host at attach (with its NUL: 35 bytes) and the title of the
// first-run notice.
inline constexpr auto& kDisplayName = "Integracja ze sklepem internetowym"_host;
static_assert(kDisplayName.size() == 34);

// --- the attach diagnosis ---
inline constexpr auto& kDiagnosisTitle = "STOP!!!"_host;
inline constexpr const char* kShowAsIs = "%s";

inline constexpr auto& kMissingFeatures =
    "Program nie obsługuje cech 0x%08X,\nktóre są niezbędne dla modułu '%s'."_host;

inline constexpr auto& kOneMissingFunction = "funkcję o numerze %hu"_host;
inline constexpr auto& kManyMissingFunctions = "funkcje o numerach"_host;
inline constexpr auto& kMissingFunctionItem = " %hu,"_host;
inline constexpr auto& kMissingFunctions =
    "Wtyczka \"%s\" potrzebuje zaimportować\n%s z modułu głównego,\njednak moduł główny %s nie posiada. Aby "
    "naprawić tę sytuację\nzainstaluj aktualizację programu oraz wtyczki.\n\nWTYCZKA NIE ZOSTANIE ZAŁADOWANA!!!\n"_host;
inline constexpr auto& kMissingOne = "jej"_host;
inline constexpr auto& kMissingMany = "ich"_host;

inline constexpr auto& kRecordSizeHeader =
    "Rozmiary rekordów niektórych tabel nie zgadzają się\nmiędzy programem a wtyczką '%s' (moduł '%s'):\n\n"
    "\x01tl18l33\x01TABELA\tWE WTYCZCE\tW PROGRAMIE\n"_host;
inline constexpr auto& kRecordSizeRow = "\x01tp25p40\x01%s\t%d\t%s\n"_host;
inline constexpr auto& kNoSuchTable = "brak"_host;
inline constexpr auto& kRecordSizeFooter = "\nModuł \x02%s\x01\nNIE zostanie załadowany!"_host;

inline constexpr auto& kVersionsDiffer =
    "Moduł \"%s\" i program występują w różnych wersjach!\n\nZostał zakualizowany tylko program albo tylko "
    "moduł,\na nie oba jednocześnie! Aby naprawić tę sytuację\nzainstaluj aktualizację programu wraz z modułem "
    "\"%s\".\n\nMODUŁ NIE ZOSTANIE ZAŁADOWANY!!!\n"_host;
inline constexpr auto& kNotInitialised =
    "Moduł \"%s\" nie został poprawnie zainicjowany,\nwięc NIE BĘDZIE AKTYWNY!"_host;

// Shown at once when a hooked table does not fit at hook time.
inline constexpr auto& kNeedsNewerPlugin = "Program wymaga nowszej wtyczki!"_host;

// The process switch that keeps the plug-in from installing anything.
inline constexpr const char* kDisableSwitch = "-w=wylaczwtyczki";

// --- the menu ---
inline constexpr auto& kMenuTitle = " eWikl~o~ "_host;
inline constexpr auto& kExportItem = "~E~ksport danych na WWW"_host;
inline constexpr auto& kUpdateItem = "~A~ktualizacja danych na WWW"_host;
inline constexpr auto& kImportItem = "Im~p~ort zamówien z WWW"_host;
inline constexpr const char* kMenuHotKeys = "EAP";

// --- the first-run setting ---
inline constexpr const char* kMainSettingsFile = "EWIKLO.INI";
inline constexpr const char* kFrameSection = "Sklep";
inline constexpr const char* kAskKey = "Pytaj";

}  // namespace shoplink::frame::texts
