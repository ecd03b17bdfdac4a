// The menu action "Import zamówien z WWW" and its import runs.
#include "workflows/order_import.h"

#include <cstdio>
#include <optional>

#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"
#include "frame/status_box.h"
#include "platform/platform.h"
#include "transport/transport.h"
#include "workflows/import_definition.h"
#include "workflows/order_import_texts.h"
#include "workflows/pending_statuses.h"
#include "workflows/workflows.h"

namespace shoplink::workflows {
namespace {

namespace texts = import_texts;
using catalog::Contains;
using catalog::ForProfile;
using catalog::kProfiles;
using catalog::ProfileRow;
using catalog::StatusBox;

constexpr std::uint32_t kBoxPauseMs = 1000;
constexpr int kFirstSet = 1;
constexpr int kSecondSet = 2;

// These profiles are turned away in ImportOrdersFromWeb with a message, before the settings are
// read; those of kNoImport get as far as ImportOrders, which returns 0 without a message.
constexpr auto kNotOffered = kProfiles<2, 20, 23, 92, 177>;
constexpr auto kNoImport = kProfiles<126, 174, 179, 185, 215, 226, 230>;
constexpr auto kSecondShop = kProfiles<14, 47, 55, 68, 158>;
constexpr auto kPendingStatusesFirst = kProfiles<31>;
constexpr auto kNoDownload = kProfiles<113, 193, 194, 201, 211, 227>;
// Its first run opens no list: the list follows the second shop's run.
constexpr int kListAfterSecondRunOnly = 14;

// Import mode bits after a download; the no-download profiles always use
// the default.
constexpr std::int32_t kDefaultMode = 0x20000;
// A row replaces the default mode instead of adding to it: 0xA0000 repeats the default bit 0x20000
// beside 0x80000, while 0x1 for profile 223 leaves it out.
constexpr ProfileRow<std::int32_t> kModes[] = {
    {kProfiles<14, 41, 50>, 0xA0000}, {kProfiles<74, 122>, 0x20003}, {kProfiles<155>, 0x20100},
    {kProfiles<165, 188>, 0x68000},   {kProfiles<191>, 0x20080},     {kProfiles<223>, 0x1},
};

// The host list opened after an import.
constexpr std::int32_t kDefaultList = 801;
constexpr ProfileRow<std::int32_t> kLists[] = {
    {kProfiles<74, 122>, 24}, {kProfiles<155>, 138}, {kProfiles<165>, 803},
    {kProfiles<188>, 805},    {kProfiles<223>, 811},
};

// Reads the flag afresh at each call, so the import and the later choice to open a list each see
// its current state. A null pointer counts as not silent.
bool HostIsSilent() {
  const std::int32_t* silent = host::GetSilentFlag();
  return silent != nullptr && *silent != 0;
}

std::int32_t RunImport(std::int32_t mode) {
  return host::RunUniversalImport(HostIsSilent() ? 1 : 0, kImportDefinitionName, mode, 0, 0, 0, 0);
}

}  // namespace

// `settings` is a copy, so nothing a run does to it reaches the caller or the second shop's run.
std::int32_t ImportOrders(int server_set, config::ShopSettings settings) {
  const int profile = frame::InstallationProfile();
  if (Contains(kNoImport, profile)) return 0;
  if (Contains(kPendingStatusesFirst, profile)) PushPendingOrderStatuses();

  ImportDefinition definition;
  FillImportDefinition(&definition, profile);
  {
    StatusBox saving(texts::kNotice.c_str(), texts::kSavingDefinition.c_str());
    // Must come before RunImport, which passes the host only the name of the definition, not the
    // record.
    host::SaveImportDefinition(&definition, kImportDefinitionName);
    platform::Pause(kBoxPauseMs);
  }

  {
    StatusBox importing(texts::kInformation.c_str(), texts::kImportFromWeb.c_str());
    platform::Pause(kBoxPauseMs);
    if (Contains(kNoDownload, profile)) {
      RunImport(kDefaultMode);
      std::remove(texts::kOrderFile);
    } else if (transport::CallShopScript(settings.GetOrdersPath, texts::kOrderFile, settings, server_set) != 0) {
      // Closed before "Import z WWW", by leaving this scope first.
      StatusBox universal(texts::kNotice.c_str(), texts::kUniversalImport.c_str());
      platform::Pause(kBoxPauseMs);
      RunImport(ForProfile<std::int32_t>(kModes, profile, kDefaultMode));
      std::remove(texts::kOrderFile);
    }
  }

  // Profile 14 returns 0 after its first run and opens its list after the second. The other
  // profiles with a second shop open theirs after both runs.
  if (HostIsSilent() || (profile == kListAfterSecondRunOnly && server_set == kFirstSet)) return 0;
  return host::OpenHostList(ForProfile<std::int32_t>(kLists, profile, kDefaultList));
}

std::int32_t SHOPLINK_HOSTCALL ImportOrdersFromWeb() {
  const int profile = frame::InstallationProfile();
  if (Contains(kNotOffered, profile)) {
    host::ShowMessage(texts::kImportInactive.c_str());
    return 0;
  }
  config::ShopSettings settings;
  {
    StatusBox reading(texts::kNotice.c_str(), texts::kReadingSettings.c_str());
    config::LoadShopSettings(&settings);
    platform::Pause(kBoxPauseMs);
  }
  const std::int32_t result = ImportOrders(kFirstSet, settings);
  // Runs whatever the first run returned, and its own result is dropped: for profile 14 the action
  // therefore returns 0 although the second run may have opened a list.
  if (Contains(kSecondShop, profile)) ImportOrders(kSecondSet, settings);
  return result;
}

}  // namespace shoplink::workflows
