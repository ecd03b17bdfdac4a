#include "catalog/sections/individual_prices_writer.h"

#include <cstdint>

#include "catalog/record/record.h"
#include "catalog/sections/section_records.h"
#include "catalog/sections/section_texts.h"
#include "frame/host_api.h"
#include "text/escape.h"
#include "text/format.h"
#include "text/utf_text_writer.h"
#include "text/xml_safe.h"

namespace shoplink::catalog {
namespace {

constexpr int kIndividualPriceIndex = 821;
constexpr int kVatDictionaryNumber = 83;
constexpr int kMessageBoxOk = 1;
// "%04d-%02d-%02d" of any three 16-bit numbers.
constexpr std::size_t kDateTextSize = 24;
// Dictionary texts are short; a longer one is cut here.
constexpr std::size_t kDictionaryTextLimit = 255;

void WritePrice(host::HostFile* document, const IndividualPriceRecord& price) {
  const auto customer_symbol = price.customer_symbol();
  const auto product_symbol = price.product_symbol();
  char safe_product_symbol[text::XmlSafeBufferSize(sizeof product_symbol.text)];
  const char* vat = host::GetDictionaryText(nullptr, 0, price.vat_rate_key(), kVatDictionaryNumber);
  char safe_vat[text::XmlSafeBufferSize(kDictionaryTextLimit)];
  char first_day[kDateTextSize], last_day[kDateTextSize];
  text::FormatDate(first_day, price.first_day().c_str());
  text::FormatDate(last_day, price.last_day().c_str());
  text::_fprintfUTF<
      "<cennikIndPoz kontr_id=\"%05hu\" kontr_symbol=\"%s\" prod_id=\"%02d%05hu\" prod_mag=\"%d\" "
      "prod_symbol=\"%s\" cena_prom_netto=\"%.2f\" cena_prom_brutto=\"%.2f\" vat=\"%s\" "
      "okres_od=\"%s\" okres_do=\"%s\" ></cennikIndPoz>\n">(
      document, static_cast<std::uint16_t>(price.customer_number()), text::EscapeAttribute(customer_symbol.c_str()),
      price.warehouse(), price.product_number(), price.warehouse(),
      text::XmlSafeAttribute(product_symbol.c_str(), safe_product_symbol), price.net() * 0.0001, price.gross() * 0.0001,
      text::XmlSafeAttribute(vat != nullptr ? vat : "", safe_vat), first_day, last_day);
}

}  // namespace

void WriteIndividualPrices(host::HostFile* document) {
  host::TableDescriptor* table = host::GetTable(kIndividualPriceTable);
  if (table == nullptr) {
    host::MessageBox(section_texts::kIndividualPricesTitle.c_str(), section_texts::kIndividualPricesMissing.c_str(),
                     kMessageBoxOk);
    return;
  }
  host::SetTableMode(table, 255);
  TableScan scan;
  host::InitIndexKey(kIndividualPriceIndex, nullptr, scan.key_buffer(), 0);
  text::_fprintfUTF<"<cennikInd>\n">(document);
  if (scan.OpenPrepared(kIndividualPriceIndex, table)) {
    while (scan.Next()) {
      const IndividualPriceRecord price{host::RecordBufferOf(table)};
      if (price.customer_number() != 0) WritePrice(document, price);
    }
  }
  scan.End();
  text::_fprintfUTF<"</cennikInd>\n">(document);
}

}  // namespace shoplink::catalog
