#include "catalog/sections/substitutes_writer.h"

#include "catalog/record/record.h"
#include "catalog/sections/section_records.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog {
namespace {

constexpr int kSubstituteIndex = 869;

}  // namespace

void WriteSubstitutes(host::HostFile* document) {
  host::TableDescriptor* table = PrepareHostTable(kSubstituteTable);
  if (table == nullptr) return;
  TableScan scan;
  if (!scan.OpenIndex(kSubstituteIndex, nullptr)) return;

  while (scan.Next()) {
    const SubstituteRecord substitute{host::RecordBufferOf(table)};
    if (substitute.number() == 0) continue;
    text::_fprintfUTF<"<zamiennik id=\"%02d%05hu\" docelowy=\"%02d%05hu\" />\n">(
        document, substitute.warehouse(), substitute.number(), substitute.substitute_warehouse(),
        substitute.substitute_number());
  }
}

}  // namespace shoplink::catalog
