#include "catalog/sections/size_chart_writer.h"

#include "catalog/record/record.h"
#include "catalog/sections/section_records.h"
#include "text/escape.h"
#include "text/utf_text_writer.h"
#include "text/xml_safe.h"

namespace shoplink::catalog {
namespace {

constexpr int kSizeChartIndex = 845;

}  // namespace

void WriteSizeChart(host::HostFile* document) {
  host::TableDescriptor* table = PrepareHostTable(kSizeChartTable);
  if (table == nullptr) return;
  TableScan scan;
  if (!scan.OpenIndex(kSizeChartIndex, nullptr)) return;

  while (scan.Next()) {
    const SizeChartRecord feature{host::RecordBufferOf(table)};
    const int id = feature.feature_id();
    if (id == 0) continue;

    const auto name = feature.name();
    const auto abbreviation = feature.abbreviation();
    char safe_abbreviation[text::XmlSafeBufferSize(sizeof abbreviation.text)];
    text::_fprintfUTF<"<rozm_cecha id=\"%d\" nazwa=\"">(document, id);
    text::_fprintfUTF<"%s">(document, text::EscapeAttribute(name.c_str()));
    text::_fprintfUTF<"\" skrot=\"%s\">\n">(document, text::XmlSafeAttribute(abbreviation.c_str(), safe_abbreviation));

    for (int i = 0; i < SizeChartRecord::kValueCount; ++i) {
      const auto value_name = feature.value_name(i);
      if (value_name.empty()) continue;
      const auto value_abbreviation = feature.value_abbreviation(i);
      char safe_value[text::XmlSafeBufferSize(sizeof value_abbreviation.text)];
      text::_fprintfUTF<"<rozm_wartosc id=\"%d\" id_rozm=\"%d\" nazwa=\"">(document, id * 100 + i, id);
      text::_fprintfUTF<"%s">(document, text::EscapeAttribute(value_name.c_str()));
      text::_fprintfUTF<"\" skrot=\"%s\" />\n">(document,
                                                text::XmlSafeAttribute(value_abbreviation.c_str(), safe_value));
    }
    text::_fprintfUTF<"</rozm_cecha>\n">(document);
  }
}

}  // namespace shoplink::catalog
