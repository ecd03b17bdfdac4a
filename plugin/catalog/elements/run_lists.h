// The image list and the described-product set of one export call: made
// empty, lent to the collector and the writers, and released once on every
// path out of the scope that holds them.
#pragma once

#include "text/growing_list.h"

namespace shoplink::catalog {

struct RunLists {
  text::ImageUploadList images;
  text::DescribedProductSet described;
  RunLists() = default;
  RunLists(const RunLists&) = delete;
  RunLists& operator=(const RunLists&) = delete;
  ~RunLists() {
    text::ReleaseList(&images);
    text::ReleaseList(&described);
  }
};

}  // namespace shoplink::catalog
