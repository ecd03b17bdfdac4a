/*
 * Writes customer records as kontrahent elements, either one record at a time or a whole table
 * through two index scans. Attributes come from fields read at fixed offsets, from the stored
 * address split into parts, and from a payment dictionary. Certain installation profiles also get
 * additional fields as content of the element; the section reads these once and hands them to each
 * customer. Writing a customer also changes its record, because cleaned texts are stored back into
 * the buffer they came from.
 */
#include "catalog/sections/customer_writer.h"

#include <cstring>
#include <string_view>

#include "catalog/elements/elements.h"
#include "catalog/elements/extra_fields.h"
#include "catalog/record/record.h"
#include "catalog/sections/address_split.h"
#include "catalog/sections/customer_record.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"
#include "text/escape.h"
#include "text/utf_text_writer.h"
#include "text/xml_safe.h"

namespace shoplink::catalog {
namespace {

// The customer indexes, scanned one after the other.
constexpr int kCustomerIndexes[] = {198, 6};
constexpr int kPaymentDictionary = 151;
constexpr std::int32_t kCustomerFieldOwnerTable = 431;
// Dictionary texts are short; a longer one is cut here.
constexpr std::size_t kDictionaryTextLimit = 255;

// Installation profiles whose customer element carries the customer's
// additional fields ("dod_pole").
constexpr auto kProfilesWithCustomerFields = kProfiles<47, 48, 66, 67, 69>;

// Room for the safe form of the longest text the element writes.
constexpr std::size_t kSafeSize =
    text::XmlSafeBufferSize(kCustomerTextMax > kAddressWorkLength ? kCustomerTextMax : kAddressWorkLength);

class CustomerElement {
 public:
  CustomerElement(unsigned char* record, host::HostFile* document) : record_(record), document_(document) {}

  // A record field: cleaned in place, then written as attribute="text"
  // and its trailing space, one piece.
  void Cleaned(const char* attribute, CustomerText field) {
    // One byte more than the widest field, all zero, so a field filled to its full width without a
    // NUL still ends properly.
    char text[kCustomerTextMax + 1] = {};
    const char* source = reinterpret_cast<const char*>(record_ + field.offset);
    std::memcpy(text, source, strnlen(source, field.width));
    char safe[kSafeSize];
    const std::string_view safe_text = text::BlankMarkupAttribute(text, safe);
    // Measured again because the cleaning works on text itself.
    std::size_t length = std::strlen(text);
    std::memcpy(record_ + field.offset, text, length);
    // A text that fills its field gets no NUL, which would land in the next field: the symbol has
    // 17 bytes from offset 2, so a terminator after 17 characters would overwrite the first byte
    // of the name at 19.
    if (length < field.width) record_[field.offset + length] = '\0';
    Write(attribute, safe_text);
  }

  // A text of the split address: cleaned, then written.
  void Cleaned(const char* attribute, char* part) {
    // Here the cleaning changes the caller's AddressParts, not the record.
    char safe[kSafeSize];
    Write(attribute, text::BlankMarkupAttribute(part, safe));
  }

  // A text written as stored, made safe for the attribute.
  void Safe(const char* attribute, const char* text) {
    char safe[kSafeSize];
    Write(attribute, text::XmlSafeAttribute(text, safe));
  }

 private:
  void Write(const char* attribute, std::string_view safe_text) {
    text::_fprintfUTF<"%s=\"%s\" ">(document_, attribute, safe_text);
  }

  unsigned char* record_;
  host::HostFile* document_;
};

}  // namespace

// Needs a writable record, since the text fields are cleaned in place. A null extra_fields means
// the additional fields are read here for this one customer, so a caller writing many should pass
// a set already read.
void WriteCustomer(unsigned char* record, host::HostFile* document, const OwnerExtraFields* extra_fields) {
  const CustomerRecord customer{record};
  AddressParts address;
  {
    // Split from a copy of the address as stored, before the "adres" attribute below cleans that
    // field in the record.
    char stored[kCustomerAddress.width + 1] = {};
    const char* source = reinterpret_cast<const char*>(record + kCustomerAddress.offset);
    std::memcpy(stored, source, strnlen(source, kCustomerAddress.width));
    SplitHouseNumber(stored, &address);
  }

  CustomerElement element(record, document);
  // The start tag stays open until the ">" below; each attribute brings its own trailing space.
  text::_fprintfUTF<"<kontrahent id=\"%05hu\" ">(document, static_cast<std::uint16_t>(customer.number()));
  element.Cleaned("symbol", kCustomerSymbol);
  element.Cleaned("nazwa", kCustomerName);
  element.Cleaned("adres", kCustomerAddress);
  element.Cleaned("ulica", address.street);
  element.Cleaned("kod", address.postal_code);
  element.Cleaned("miasto", address.city);
  element.Cleaned("nrdomu", address.house_number);
  {
    char nip[kCustomerNip.width + 1] = {};
    const char* source = reinterpret_cast<const char*>(record + kCustomerNip.offset);
    std::memcpy(nip, source, strnlen(source, kCustomerNip.width));
    // Unlike the fields around it, this one is made safe for output without being written back to
    // the record.
    element.Safe("nip", nip);
  }
  element.Cleaned("nazwisko", kCustomerSurname);
  element.Cleaned("email", kCustomerEmail);
  element.Cleaned("telefon", kCustomerPhone);
  element.Cleaned("informacje_3", kCustomerInfo3);
  text::_fprintfUTF<"poziom_cenowy=\"%d\" ">(document, customer.price_level());
  text::_fprintfUTF<"termin=\"%d\" ">(document, customer.term());
  // Thousandths to units: a stored 12500 is written as 12.50.
  text::_fprintfUTF<"upust=\"%.2f\" ">(document, customer.discount() * 0.001);
  // Ten-thousandths to units: a stored 15000000 is written as 1500.00.
  text::_fprintfUTF<"limit_salda=\"%.2f\" ">(document, customer.balance_limit() * 0.0001);
  text::_fprintfUTF<"ilosc1=\"%.0f\" ">(document, customer.quantity1() * 0.001);
  // The cast shows the signed field as an unsigned number: a stored -25536 is written as 40000,
  // and 42 as 00042.
  text::_fprintfUTF<"platnik=\"%05hu\" ">(document, static_cast<std::uint16_t>(customer.payer()));
  {
    const char* payment = host::GetDictionaryText(nullptr, 0, customer.payment_key(), kPaymentDictionary);
    char limited[kDictionaryTextLimit + 1] = {};
    // With no dictionary text the buffer stays zeroed and the attribute is still written, empty.
    if (payment != nullptr) std::memcpy(limited, payment, strnlen(payment, kDictionaryTextLimit));
    element.Safe("platnosc", limited);
  }
  text::_fprintfUTF<">\n">(document);

  if (Contains(kProfilesWithCustomerFields, frame::InstallationProfile())) {
    if (extra_fields != nullptr) {
      extra_fields->Write(document, customer.number(), 0);
    } else {
      OwnerExtraFields own;
      if (own.Read(kCustomerFieldOwnerTable)) {
        own.Write(document, customer.number(), 0);
      } else {
        // The element is still closed below, so the document stays well formed although it lacks
        // these fields.
        text::MarkPieceLost(document);
      }
    }
  }
  text::_fprintfUTF<"</kontrahent>\n">(document);
}

int WriteCustomers(host::HostFile* document) {
  host::TableDescriptor* table = PrepareHostTable(kCustomerTable);
  if (table == nullptr) return 0;
  // Every customer's fields, read once for the section.
  OwnerExtraFields extra_fields;
  // Read before the first customer: if it fails, the section stops with no customer written
  // instead of each one lacking its fields. For other profiles the set stays unread, and
  // WriteCustomer does not touch it because it tests the same profiles.
  if (Contains(kProfilesWithCustomerFields, frame::InstallationProfile()) &&
      !extra_fields.Read(kCustomerFieldOwnerTable)) {
    text::MarkPieceLost(document);
    return 0;
  }
  int written = 0;
  for (int index : kCustomerIndexes) {
    // Declared inside the loop so that the cursor of one index is closed before the next one
    // opens. An index that does not start is passed over and the other is still scanned.
    TableScan scan;
    if (!scan.OpenIndex(index, table)) continue;
    while (scan.Next()) {
      // This is the host's own buffer, filled again by each Next(), so the customer must be
      // written completely before the scan moves on.
      unsigned char* record = host::RecordBufferOf(table);
      if (CustomerRecord{record}.number() == 0) continue;
      WriteCustomer(record, document, &extra_fields);
      ++written;
    }
  }
  // Counts elements over both indexes. A 0 can also mean a missing table or unreadable additional
  // fields; the latter also marks the document.
  return written;
}

}  // namespace shoplink::catalog
