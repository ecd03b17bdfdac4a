// The kontrahent element, the one form in which a customer reaches the shop,
// and the customer section of the catalogue.
#pragma once

#include <cstdint>

#include "catalog/elements/extra_fields.h"
#include "frame/host_types.h"

namespace shoplink::catalog {

// Writes the kontrahent element of every customer with a number: first the
// customers of index 198 (buyers), then those of index 6 (suppliers), each
// in its index's order. The two scans are not merged: a customer both
// indexes yield is written twice. Each index is scanned with a cursor of
// its own, closed and destroyed before the next scan starts. Each record is
// cleaned in place in the host's record buffer. Without the host's customer
// table nothing is written. Returns the number of elements written. The
// caller writes the section's tags.
int WriteCustomers(host::HostFile* document);

// Writes one complete kontrahent element for a customer record of host
// table 35 (1536 bytes). The address is split (SplitHouseNumber) as stored;
// then the record's texts are cleaned in place (BlankMarkup: trimmed, markup
// characters, backslashes and line ends become spaces) right before each is
// written, so a caller whose record must stay unchanged hands over a copy.
// The tax number and the payment form's text are written as stored, except
// that a quote, less-than sign or ampersand in them is written as an entity;
// in every text a tab is written as a character reference (it reads back as
// a tab) and control bytes XML cannot carry are left out. Installation
// profiles 47, 48, 66, 67 and 69 add the customer's additional fields, from
// `extra_fields` (the section's, read once) or, when it is null, read for
// this one customer.
void WriteCustomer(unsigned char* record, host::HostFile* document, const OwnerExtraFields* extra_fields = nullptr);

}  // namespace shoplink::catalog
