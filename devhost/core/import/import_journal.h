// What the universal import was asked to do, in order, for tests and for the
// person at the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devhost/core/import/definitions.h"

namespace devhost::import {

struct SavedDefinitionCall {
  std::string name;
  DefinitionBytes bytes;
};

struct ImportRunCall {
  std::int32_t silent = 0;
  std::string definition;
  std::int32_t mode = 0;
  std::int32_t extra[4] = {};
  // Whether the order file the definition names was there when the import
  // began.
  bool order_file_present = false;
  // The import's summary (UTF-8), or why it imported nothing.
  std::string summary;
};

std::vector<SavedDefinitionCall>& SavedDefinitionCalls();
std::vector<ImportRunCall>& ImportRunCalls();

}  // namespace devhost::import
