// The texts of the export action, as host text: its status boxes, questions
// and messages, the markers of the image report and the working files it
// names.
#pragma once

#include "text/host_text.h"
#include "text/piece_format.h"

namespace shoplink::catalog::action_texts {

using namespace shoplink::text_literals;

// --- titles ---
inline constexpr auto& kNotice = "Uwaga"_host;
inline constexpr auto& kInformation = "Komunikat"_host;
inline constexpr auto& kQuestion = "Pytanie"_host;
// The title of the "cannot create the file" message, lower case as the
// installations know it.
inline constexpr auto& kFileErrorTitle = "uwaga"_host;

// --- writing the document ---
inline constexpr auto& kOpeningDataFile = "Otwieranie pliku data.xml"_host;
inline constexpr auto& kOpeningProductsFile = "Otwieranie pliku towary.xml"_host;
inline constexpr auto& kFileOpenFailed = "Błąd otwarcia pliku"_host;
inline constexpr auto& kExportUnavailable = "Opcja eksportu niedostepna!"_host;

// Status boxes of the document's sections.
inline constexpr auto& kExportingGroups = "Eksport grup towarowych"_host;
inline constexpr auto& kExportingCategories = "Eksport kategorii"_host;
inline constexpr auto& kExportingSizeChart = "Eksport rozmiarowki"_host;
inline constexpr auto& kExportingSubstitutes = "Eksport zamienników"_host;
inline constexpr auto& kExportingCustomers = "Eksport kontrahentów"_host;
inline constexpr auto& kExportingProducts = "Eksport towarow"_host;
inline constexpr auto& kExportingPromotions = "Eksport cennika promocyjnego"_host;

// --- sending it ---
inline constexpr auto& kKeptLocally = "Dane zostały zapisane w pliku data.xml"_host;
inline constexpr auto& kOpeningFtp = "Otwarcie połączenia FTP"_host;
inline constexpr auto& kSendingDataFile = "Wysylanie pliku z towarami"_host;
// The products-only document's box has its own wording.
inline constexpr auto& kSendingProductsFile = "Wyslanie pliku z towarami"_host;
inline constexpr auto& kFtpFailed = "Nieudane polaczenie z serwerem FTP"_host;
inline constexpr auto& kFetchingAnswer = "Pobieranie odpowiedzi z serwera"_host;
inline constexpr auto& kConvertingAnswer = "Konwersja pliku z UTF-8"_host;
inline constexpr auto& kShowingAnswer = "Pokazanie pliku odpowiedzi impre.txt"_host;

// --- the update of stocks and prices ---
inline constexpr auto& kUpdateInactive = "Opcja aktualizacji nieaktywna"_host;
inline constexpr auto& kSendingUpdateFile = "Wyslanie pliku ze stanami"_host;

// --- the images ---
inline constexpr auto& kSendImagesQuestion = "Czy wyslac obrazki?"_host;
inline constexpr auto& kExportingImages = "Eksport obrazkow"_host;
inline constexpr auto& kImagesFailed = "Wysylanie obrazkow na serwer nieudane"_host;

// Markers appended to an image's line of the report.
inline constexpr auto& kBadNameMarker = "\tBłąd nazwy"_host;
inline constexpr auto& kSendFailedMarker = "\tBłąd wysyłki"_host;
inline constexpr auto& kSentMarker = "\tOK"_host;

// --- the price lists ---
inline constexpr auto& kPriceListOutOfMemory = "Brak pamięci na wykonanie operacji WyeksportujCennik"_host;
inline constexpr auto& kNoInternetConnection = "Nie udało się nawiązać połączenia z Internetem"_host;
inline constexpr auto& kSendingPriceList = "Wyslanie pliku cennika"_host;
inline constexpr auto& kOpeningPriceList = "Otwieranie pliku cennika"_host;
// The file of list n (1 to 10) and the key of its discount in section
// SklepWWW of "EWIKLO.INI": the first list's key has no number.
inline constexpr text::PieceFormat kPriceListFile = "Cennik%d.xml";
inline constexpr const char* kPriceListDiscountKey = "RabatCennika";

// --- working files (bare names in the host's working directory) ---
inline constexpr const char* kDataFile = "data.xml";
inline constexpr const char* kProductsFile = "towary.xml";
inline constexpr const char* kUpdateFile = "upd.xml";
inline constexpr const char* kAnswerFile = "impre.txt";
inline constexpr const char* kImageReport = "raport.txt";

}  // namespace shoplink::catalog::action_texts
