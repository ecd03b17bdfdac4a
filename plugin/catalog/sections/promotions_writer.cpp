#include "catalog/sections/promotions_writer.h"

#include "catalog/record/record.h"
#include "catalog/sections/section_records.h"
#include "frame/host_api.h"
#include "text/format.h"
#include "text/utf_text_writer.h"
#include "text/xml_safe.h"

namespace shoplink::catalog {
namespace {

constexpr int kPromotionIndex = 829;
// A host date text, with room to spare.
constexpr std::size_t kTodaySize = 16;
// "%04d-%02d-%02d" of any three 16-bit numbers.
constexpr std::size_t kDateTextSize = 24;

// An empty bound is tested first and does not reach CompareDates. Only a first day later than
// today or a last day earlier than today rules a promotion out, so one whose first and last day
// are both today runs.
bool RunsOn(const PromotionRecord& promotion, const char* today) {
  const auto first = promotion.first_day();
  if (!first.empty() && host::CompareDates(first.c_str(), today) > 0) return false;
  const auto last = promotion.last_day();
  if (!last.empty() && host::CompareDates(last.c_str(), today) < 0) return false;
  return true;
}

}  // namespace

int WritePromotions(host::HostFile* document) {
  host::TableDescriptor* table = PrepareHostTable(kPromotionTable);
  if (table == nullptr) return 0;
  char today[kTodaySize] = {};
  host::GetCurrentDate(today);
  TableScan scan;
  if (!scan.OpenIndex(kPromotionIndex, table)) return 0;

  int written = 0;
  while (scan.Next()) {
    const PromotionRecord promotion{host::RecordBufferOf(table)};
    if (promotion.number() == 0) continue;
    if (today[0] == '\0') continue;
    if (!RunsOn(promotion, today)) continue;

    char last_day[kDateTextSize], first_day[kDateTextSize];
    text::FormatDate(last_day, promotion.last_day().c_str());
    text::FormatDate(first_day, promotion.first_day().c_str());
    const auto symbol = promotion.symbol();
    char safe_symbol[text::XmlSafeBufferSize(sizeof symbol.text)];
    text::_fprintfUTF<
        "<CennikPromocyjny id=\"%02d%05hu\" data_od=\"%s\" data_do=\"%s\" symbol_tow=\"%s\" "
        "cena_przed_promocja_netto=\"%.2f\" cena_przed_promocja_brutto=\"%.2f\" "
        "cena_po_promocji_netto=\"%.2f\" cena_po_promocji_brutto=\"%.2f\" nr_ceny=\"%d\" />\n">(
        document, promotion.warehouse(), promotion.number(), first_day, last_day,
        text::XmlSafeAttribute(symbol.c_str(), safe_symbol), promotion.net_before() * 0.0001,
        promotion.gross_before() * 0.0001, promotion.net_after() * 0.0001, promotion.gross_after() * 0.0001,
        promotion.price_number());
    ++written;
  }
  return written;
}

}  // namespace shoplink::catalog
