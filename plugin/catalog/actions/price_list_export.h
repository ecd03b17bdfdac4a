// The discounted price lists of installation profile 12, sent after the
// catalogue by the export action (docs/export.md, "Price lists").
#pragma once

#include "config/shop_settings.h"

namespace shoplink::catalog {

// Writes up to ten price lists, "Cennik1.xml" to "Cennik10.xml" in the
// host's working directory, and sends each over one connection to server set
// 2's FTP account. A list's discount is the key "RabatCennika" (list 1) or
// "RabatCennika<n>" in section SklepWWW of "EWIKLO.INI"; a missing key is
// written back as 0 (a value that cannot be read counts as 0 and keeps its
// line). A list whose discount is 0 keeps only the document's
// header and is not sent. Every list holds the products of warehouse 0 with
// a number and without bit 0x40, stock or not, priced by the discount rule
// (PriceListDiscount).
//
// Returns the number of products written over all lists; 0 when the
// description buffer could not be had, the connect failed, or a list file
// could not be created or lost a piece while it was written (each told to
// the user; such a list is not sent and the run ends there, like the
// catalogue's send when "data.xml" cannot be written whole). A failed upload is told too
// and ends the run with the lists sent before it; the lists after it are not
// produced. Its own image list and described set are released on every path
// (the images are not uploaded); after a successful connect it disconnects
// on every path. Every status box it opens is closed before it returns.
int WyeksportujCennik(config::ShopSettings settings);

}  // namespace shoplink::catalog
