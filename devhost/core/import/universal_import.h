// The host's universal import: the order file named by a saved definition
// turned into sales documents (table 44) and their items (table 45) in the
// active store (docs/orders.md).
#pragma once

#include <filesystem>
#include <string>

#include "devhost/core/import/definitions.h"

namespace devhost::import {

// Where a host path from a definition lies: a relative name in the working
// directory; a drive path "X:\dir\file" under "drives/x/dir/file" of the
// installation folder. Empty, with the reason, for a path that would leave
// the installation folder (a ".." part, a path from the root without a
// drive).
std::filesystem::path ResolveHostPath(const std::string& host_path, std::string* error);

struct ImportSummary {
  int imported = 0;  // orders that became documents
  int refused = 0;   // malformed orders, none of them stored
  int known = 0;     // orders whose identifier the store already holds
  // The copy of an order file that held refused orders, kept in the
  // working directory; empty when none was needed.
  std::string kept_file;
  // Every line of the summary, UTF-8, one per order that needs a word (an
  // unknown product, a new customer, a refusal, a known order).
  std::string text;
  bool order_file_present = false;
};

// Imports the order file(s) of the definition into the active store and
// saves the tables it changed. Never throws.
ImportSummary ImportWithDefinition(const DefinitionBytes& definition);

}  // namespace devhost::import
