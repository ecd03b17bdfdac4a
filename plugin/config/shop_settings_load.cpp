// The settings of the process's installation profile.
#include "config/shop_settings.h"
#include "frame/installation_profile.h"

namespace shoplink::config {

void LoadShopSettings(ShopSettings* settings) { LoadShopSettingsForProfile(frame::InstallationProfile(), settings); }

}  // namespace shoplink::config
