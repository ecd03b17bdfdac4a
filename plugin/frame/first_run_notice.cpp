/*
 * Reads the stored answer, lets the host show the notice while that answer is zero, and stores the
 * result.
 */
#include "frame/first_run_notice.h"

#include <cstdint>

#include "frame/frame_texts.h"
#include "frame/host_api.h"

namespace shoplink::frame {
namespace {

constexpr std::int32_t kNoticeNumber = 1194;

}  // namespace

int ShowFirstRunNotice() {
  // A "%d" value is a 16-bit cell for the host.
  std::int16_t answer = 0;
  std::int32_t status =
      host::IniValue(texts::kMainSettingsFile, 1, texts::kFrameSection, texts::kAskKey, "%d", &answer);
  // After a failed read the cell's content is not relied on; 0 means the notice is still due.
  if (status != 0) answer = 0;
  if (status == 0 && answer != 0) return 0;
  const std::int32_t* silent = host::GetSilentFlag();
  if (silent == nullptr || *silent == 0) {
    host::ShowPluginNotice(kNoticeNumber, &answer, 0, texts::kDisplayName.c_str());
  }
  // Also runs when the host is silent; the answer is then still 0, so the notice stays due for a
  // later attach.
  host::IniValue(texts::kMainSettingsFile, 2, texts::kFrameSection, texts::kAskKey, "%d",
                 static_cast<std::int32_t>(answer));
  return 0;
}

}  // namespace shoplink::frame
