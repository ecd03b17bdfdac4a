// The texts of the product export, as host text: the messages it shows and
// the words it writes or looks up.
#pragma once

#include "text/host_text.h"

namespace shoplink::catalog::messages {

using namespace shoplink::text_literals;

// Shown when a warehouse's description buffer cannot be had.
inline constexpr auto& kExportOutOfMemory = "Brak pamięci na wykonanie operacji WyeksportujMagazyn"_host;
inline constexpr auto& kSimplifiedOutOfMemory = "Brak pamięci na wykonanie operacji WyeksportujMagazynUproszczony"_host;

// The installations whose product table the update cannot read.
inline constexpr auto& kUpdateUnavailable = "Opcja aktualizacji niedostepna!"_host;

// Status boxes while a description or a photo is read.
inline constexpr auto& kNoticeTitle = "Uwaga"_host;
inline constexpr auto& kAddingDescription = "Dodawanie opisu"_host;
inline constexpr auto& kReadingDescription = "Wczytywanie opisu z pliku %s"_host;

// The description of a product whose description file was read already in
// this export (the shop keeps the first one).
inline constexpr auto& kSkipped = "Pominiety"_host;

// The line break appended after each line of a joined description file;
// written escaped, followed by five spaces.
inline constexpr auto& kLineBreak = "<br />     "_host;

// Names of the additional fields the collector reads.
inline constexpr auto& kPhotoField = "foto"_host;
inline constexpr auto& kSecondPhotoField = "foto 2"_host;
inline constexpr const char* kNumberedPhotoFields[] = {
    "foto1"_host.c_str(), "foto2"_host.c_str(), "foto3"_host.c_str(),
    "foto4"_host.c_str(), "foto5"_host.c_str(), "foto6"_host.c_str(),
};
inline constexpr auto& kDescriptionField = "opis"_host;

}  // namespace shoplink::catalog::messages
