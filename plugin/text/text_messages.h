// The texts of the text-output layer, as host text: the messages it shows
// and the words it writes into documents.
#pragma once

#include "text/host_text.h"

namespace shoplink::text::messages {

using namespace shoplink::text_literals;

// Shown by _fprintfUTF when its conversion buffer cannot be had.
inline constexpr auto& kWriterOutOfMemory = "Nie udało się zająć pamięci dla zmiennej w funkcji _fprintfUTF"_host;
// Shown by ConfirmWrittenWhole when a document lost a piece while it was
// written: it is not sent, and no script is called.
inline constexpr auto& kDocumentNotWhole =
    "Nie udało się zapisać całego pliku z danymi. Nic nie zostało wysłane do sklepu."_host;
// Shown before FatalError when a growing list cannot grow.
inline constexpr auto& kListOutOfMemory = "Brak pamieci na wykonanie operacji we wtyczce Sklep internetowy"_host;

// Values of additional fields.
inline constexpr auto& kYes = "tak"_host;
inline constexpr auto& kNo = "nie"_host;
inline constexpr auto& kYearOne = "rok"_host;
inline constexpr auto& kYearsFew = "lata"_host;
inline constexpr auto& kYearsMany = "lat"_host;
inline constexpr auto& kMonths = "mies."_host;
inline constexpr auto& kDays = "dni"_host;

// The names of the additional-field data types 0 to 13, as "typ_danych"
// carries them.
inline constexpr const char* kFieldTypeNames[] = {
    "tekstowy"_host.c_str(),   "e-mail"_host.c_str(),  "www"_host.c_str(),    "plik"_host.c_str(),
    "grafika"_host.c_str(),    "kwota"_host.c_str(),   "ilość"_host.c_str(),  "data"_host.c_str(),
    "flaga"_host.c_str(),      "towar"_host.c_str(),   "termin"_host.c_str(), "liczba całkowita"_host.c_str(),
    "ciąg bitów"_host.c_str(), "binarny"_host.c_str(),
};

}  // namespace shoplink::text::messages
