// The host's list of sales documents, as OpenHostList shows it: one row per
// document of table 44, with its items of table 45 and its customer.
#pragma once

#include <string>

#include "devhost/core/store/store.h"

namespace devhost {

// The list as host text: a title line, then columns number, document,
// order identifier, customer, items, total (the items' gross value) and
// status, one document a line in number order.
std::string SalesDocumentList(const store::Store& store);

}  // namespace devhost
