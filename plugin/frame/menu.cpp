/*
 * Lays out the menu as constant data: the record points to the item block, and the block points to
 * parallel arrays. Registration hands the host the address of that record, while removal needs
 * just the menu number.
 */
#include "frame/menu.h"

#include <iterator>

#include "catalog/actions/actions.h"
#include "frame/frame_texts.h"
#include "frame/host_api.h"
#include "workflows/workflows.h"

namespace shoplink::frame {
namespace {

// The three arrays share one index: entry 1 pairs kUpdateItem with UpdateOnWeb and number 32512.
const char* const kItemTexts[] = {texts::kExportItem.c_str(), texts::kUpdateItem.c_str(), texts::kImportItem.c_str(),
                                  nullptr};
const host::MenuAction kItemActions[] = {&catalog::ExportToWeb, &catalog::UpdateOnWeb, &workflows::ImportOrdersFromWeb,
                                         nullptr};
const std::uint16_t kItemNumbers[] = {32509, 32512, 32510, 0};

constexpr std::uint8_t kItemCount = 3;
// With three items each array needs four entries, the last being its terminator.
static_assert(std::size(kItemTexts) == kItemCount + 1 && std::size(kItemActions) == kItemCount + 1 &&
              std::size(kItemNumbers) == kItemCount + 1);

const MenuItemBlock kItemBlock = {
    0x4007, kItemCount, 10, {}, 7, 0, 7, {}, kItemTexts, kItemActions, {}, texts::kMenuHotKeys, kItemNumbers,
};

const MenuRecord kMenuRecord = {
    0, 0x4009, texts::kMenuTitle.c_str(), static_cast<std::uint16_t>(kMenuNumber), 0, -1, &kItemBlock,
};

}  // namespace

const MenuRecord& PluginMenu() { return kMenuRecord; }

std::int32_t RegisterMenu() { return host::AddMenu(&kMenuRecord); }

std::int32_t RemoveMenu() { return host::RemoveMenu(kMenuNumber); }

}  // namespace shoplink::frame
