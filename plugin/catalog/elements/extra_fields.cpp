/*
 * Gathers the additional fields of one owner table in a single index scan, then writes them out
 * record by record as XML. Read copies each row into an entry whose texts lie in the list's shared
 * text store, and sorts the entries by owner once the scan ends. Write finds a record's first
 * entry by binary search and walks on until the owner changes, so it depends on that sort. A list
 * for which Read returned false is partly filled and unsorted, and must not be written.
 */
#include "catalog/elements/extra_fields.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "catalog/record/record.h"
#include "catalog/record/table_scan.h"
#include "frame/host_api.h"
#include "text/format.h"
#include "text/utf_text_writer.h"
#include "text/xml_safe.h"

namespace shoplink::catalog {
namespace {

constexpr std::size_t kLabelSize = sizeof(ExtraFieldLayout::label);
constexpr std::size_t kFieldValueSize = 1000;
// A label or value inside CDATA: a "]]>" splits the section, and every byte
// reads back unchanged but the dropped controls.
constexpr std::size_t CDataBufferSize(std::size_t length) { return 5 * length + 1; }

// The scan position comes last, so no two entries compare equal and std::sort, which is not
// stable, still gives one fixed result. Write searches with the same function, so sort and search
// must change together.
bool OwnerFirst(const ExtraFieldEntry& a, const ExtraFieldEntry& b) {
  if (a.owner_sub != b.owner_sub) return a.owner_sub < b.owner_sub;
  return a.owner_number != b.owner_number ? a.owner_number < b.owner_number : a.order < b.order;
}

}  // namespace

// Entries are appended and nothing is cleared first, so one object serves one call.
bool OwnerExtraFields::Read(std::int32_t owner_table) {
  host::TableDescriptor* table = host::GetTable(kExtraFieldTableNumber);
  if (table == nullptr) return true;
  host::SetTableMode(table, 255);
  const unsigned char* current = host::RecordBufferOf(table);
  const std::int16_t size = host::RecordSizeOf(table);
  // A row must reach at least one byte into the value; shorter rows count as having no fields,
  // which is success.
  if (current == nullptr || size <= static_cast<std::int16_t>(offsetof(ExtraFieldLayout, value))) return true;

  TableScan scan;
  if (!scan.OpenIndex(owner_table)) return true;
  for (std::int32_t order = 0; scan.Next(); ++order) {
    // A copy with its texts terminated: the host's buffer may be shorter
    // than the layout or hold texts without their NUL.
    alignas(8) unsigned char bytes[kExtraFieldRecordSize] = {};
    std::memcpy(bytes, current, std::min<std::size_t>(static_cast<std::size_t>(size), sizeof bytes));
    const ExtraFieldRecord field(bytes);
    field.TerminateTexts();
    // Room is made before the reference into items is taken, since growing may move them. The
    // count rises only after both texts are kept, so a row that fails halfway is never counted.
    if (!text::MakeRoom(&fields_)) return false;
    ExtraFieldEntry& entry = fields_.items[fields_.count];
    entry.owner_sub = field.owner_sub();
    entry.owner_number = field.owner_number();
    entry.order = order;
    entry.data_type = field.data_type();
    char value[kFieldValueSize];
    text::FormatFieldValue(value, field.data_type(), field.value());
    if (!text::KeepText(&fields_.texts, field.label(), kLabelSize - 1, &entry.label) ||
        !text::KeepText(&fields_.texts, value, kFieldValueSize - 1, &entry.value)) {
      return false;
    }
    ++fields_.count;
  }
  // Stores mostly list a record's fields together already; the sort keeps
  // each record's fields in the order of the scan.
  std::sort(fields_.items, fields_.items + fields_.count, OwnerFirst);
  return true;
}

void OwnerExtraFields::Write(host::HostFile* document, std::int32_t owner_number, std::int16_t owner_sub) const {
  // Scan positions start at 0, so -1 sorts before every entry of the owner. With entries (sub 1,
  // number 7, order 0), (1, 7, 3) and (1, 8, 1), the key (1, 7, -1) lands on the first, and the
  // loop stops at the third.
  const ExtraFieldEntry wanted{owner_sub, 0, owner_number, -1, 0, 0};
  const ExtraFieldEntry* begin = fields_.items;
  const ExtraFieldEntry* end = begin + fields_.count;
  for (const ExtraFieldEntry* field = std::lower_bound(begin, end, wanted, OwnerFirst);
       field != end && field->owner_sub == owner_sub && field->owner_number == owner_number; ++field) {
    // Sub 1 and number 42 give the id "0100042". The unsigned cast keeps numbers above 32767 from
    // turning negative.
    text::_fprintfUTF<"<dod_pole id=\"%02d%05hu\"">(document, owner_sub, static_cast<std::uint16_t>(owner_number));
    if (const char* type_name = text::FieldTypeName(field->data_type); type_name != nullptr) {
      text::_fprintfUTF<" typ_danych=\"%s\"">(document, type_name);
    } else {
      // A type without a name is written as its number, so the attribute is always present.
      text::_fprintfUTF<" typ_danych=\"%d\"">(document, field->data_type);
    }
    text::_fprintfUTF<">\n">(document);
    char label[CDataBufferSize(kLabelSize)];
    text::XmlSafeCData(text::KeptText(fields_.texts, field->label), label);
    text::_fprintfUTF<"<etykieta><![CDATA[%s]]></etykieta>\n">(document, label);
    char safe_value[CDataBufferSize(kFieldValueSize)];
    text::XmlSafeCData(text::KeptText(fields_.texts, field->value), safe_value);
    text::_fprintfUTF<"<dane><![CDATA[%s]]></dane>\n">(document, safe_value);
    text::_fprintfUTF<"</dod_pole>\n">(document);
  }
}

}  // namespace shoplink::catalog
