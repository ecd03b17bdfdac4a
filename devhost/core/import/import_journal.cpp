/*
 * Keeps two process-wide lists, built on first use and returned by reference for callers to append
 * to.
 */
#include "devhost/core/import/import_journal.h"

namespace devhost::import {

std::vector<SavedDefinitionCall>& SavedDefinitionCalls() {
  static std::vector<SavedDefinitionCall> calls;
  return calls;
}

std::vector<ImportRunCall>& ImportRunCalls() {
  static std::vector<ImportRunCall> calls;
  return calls;
}

}  // namespace devhost::import
