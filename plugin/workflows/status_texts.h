// The texts of the order status changes, as host text: the status box, the
// questions and messages of the sales-document hooks, and the files and
// scripts they name.
#pragma once

#include "text/host_text.h"

namespace shoplink::workflows::status_texts {

using namespace shoplink::text_literals;

// --- the status change ---
inline constexpr auto& kChangingStatus = "Trwa zmiana statusu zamowienia na stronie www"_host;
inline constexpr auto& kAnswerFile = "chstatus.txt"_host;

// --- the document editor ---
inline constexpr auto& kInformation = "Komunikat"_host;
inline constexpr auto& kNotice = "Uwaga"_host;
inline constexpr auto& kReadyQuestion = "Zmiana statusu zamowienia %s na WWW na gotowe?"_host;
inline constexpr auto& kProductMissing = "Towaru o symbolu \x02%s\x01 nie odnaleziono w magazynie nr %d!"_host;
// The start of the remarks that marks a paid order (9 characters).
inline constexpr auto& kPaymentMark = "Płatność:"_host;

// --- the list of documents ---
inline constexpr auto& kCancelQuestion = "Czy chcesz anulowac zamowienie?"_host;
inline constexpr auto& kCancelNotOffered =
    "Nie anulowano zamowienia. Funkcja nie jest zaimplementowana dla danego klienta."_host;
inline constexpr auto& kCancelled = "Zamowienie anulowane"_host;
// What a cancelled order's identifier is overwritten with (10 bytes with
// its NUL).
inline constexpr auto& kCancelledId = "Anulowane"_host;
inline constexpr auto& kManualEntries =
    "W tym dokumencie znaleziono wpisy ręczne, bez powiązania z magazynem. Być może są to notatki, które trzeba "
    "usunąć przed wystawieniem faktury. Sprawdź dokument!"_host;

}  // namespace shoplink::workflows::status_texts
