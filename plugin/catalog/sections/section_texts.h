// The texts of the dictionary sections and the customer writers, as host
// text: the messages they show and the fixed words they write.
#pragma once

#include "text/host_text.h"

namespace shoplink::catalog::section_texts {

using namespace shoplink::text_literals;

// The group every product without a group belongs to; always written first.
inline constexpr auto& kNoGroup = "Brak grupy"_host;

// Shown when the category writer cannot hold the categories in memory; the
// category section then stays empty.
inline constexpr auto& kCategoriesOutOfMemory =
    "Operacja nieudana, brak zasobow pamieci w funkcji eksportu kategorii do ewiklou"_host;

// Shown (modal, OK) when the host has no individual price table.
inline constexpr auto& kIndividualPricesTitle = "Błąd"_host;
inline constexpr auto& kIndividualPricesMissing =
    "Błąd operacji dyskowej-WyeksportujCennikIndywidualny!\nOperacja niekompletna!"_host;

}  // namespace shoplink::catalog::section_texts
