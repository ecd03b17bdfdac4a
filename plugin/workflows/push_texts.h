// The texts of the product and customer pushes, as host text: their
// questions, status boxes and messages, and the files and scripts they name.
#pragma once

#include "text/host_text.h"

namespace shoplink::workflows::push_texts {

using namespace shoplink::text_literals;

// --- titles ---
inline constexpr auto& kQuestion = "Pytanie"_host;
inline constexpr auto& kInformation = "Komunikat"_host;
inline constexpr auto& kNotice = "Uwaga"_host;
inline constexpr auto& kError = "Błąd"_host;
// The title of the "cannot create the file" message, lower case as the
// installations know it.
inline constexpr auto& kFileErrorTitle = "uwaga"_host;

// --- questions ---
inline constexpr auto& kSendProductQuestion = "Czy chcesz wysłać nowy towar do sklepu internetowego?"_host;
inline constexpr auto& kAlreadySentQuestion =
    "W polu PLU jest już wpisany identyfikator, co oznacza, że towar już wysłano do sklepu internetowego. "
    "Czy chcesz przerwać wysyłanie?"_host;
inline constexpr auto& kSendCustomerQuestion = "Czy chcesz wysłać kontrahenta do sklepu internetowego?"_host;

// --- writing the document ---
inline constexpr auto& kFileOpenFailed = "Błąd otwarcia pliku"_host;
inline constexpr auto& kProductNotExportable =
    "Tego towaru nie mozna wyeksportowac. Sprawdz, czy jego wysylka nie jest zablokowana w opcjach."_host;
inline constexpr auto& kCustomerNotExportable = "Tej pozycji nie mozna wyeksportowac."_host;

// --- sending it (the customer push shows the same box texts) ---
inline constexpr auto& kOpeningFtp = "Otwarcie połączenia FTP"_host;
inline constexpr auto& kSendingRecord = "Wyslanie nowego towaru"_host;
inline constexpr auto& kFtpFailed = "Nieudane polaczenie z serwerem FTP"_host;

// --- the shop's answer ---
inline constexpr auto& kRemoteErrorFormat = "Operacja zdalna zakończona błędem: %s"_host;
inline constexpr auto& kVerified = "Weryfikacja zdalna przebiegła poprawnie"_host;
inline constexpr auto& kNoConnection = "Połączenie z serwerem nie powiodło się."_host;

// --- working files (bare names in the host's working directory) and scripts ---
inline constexpr const char* kProductFile = "product.xml";
inline constexpr const char* kCustomerFile = "kontrahent.xml";
inline constexpr const char* kAnswerFile = "impre.txt";
inline constexpr const char* kProductScript = "/add_product.php";
inline constexpr const char* kCustomerScript = "/add_kontrah.php";

}  // namespace shoplink::workflows::push_texts
