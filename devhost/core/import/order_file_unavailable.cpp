// The Windows build has no XML parser: an order file is never taken for an
// empty one, it is refused whole and kept.
#include "devhost/core/import/order_file.h"

namespace devhost::import {

OrderFile ReadOrderFile(const std::string&) {
  OrderFile file;
  file.document_error = "this build of the development host reads no order files";
  return file;
}

}  // namespace devhost::import
