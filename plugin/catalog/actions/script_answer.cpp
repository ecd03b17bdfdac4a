/*
 * Calls the shop's script and shows its answer in three steps, fetch, convert and view, each under
 * its own status box that closes before the next opens; the answer passes between them in one
 * working file.
 */
#include "catalog/actions/script_answer.h"

#include <cstdio>
#include <optional>

#include "catalog/actions/export_action_texts.h"
#include "frame/host_api.h"
#include "frame/status_box.h"
#include "platform/platform.h"
#include "transport/transport.h"

namespace shoplink::catalog {
namespace {

namespace texts = action_texts;

// The boxes around the server's answer stay up longer.
constexpr std::uint32_t kAnswerPauseMs = 1000;

}  // namespace

bool HostIsSilent() {
  // A missing flag counts as not silent, so the answer is shown.
  const host::i32* flag = host::GetSilentFlag();
  return flag != nullptr && *flag != 0;
}

void CallScriptAndShowAnswer(const char* script, const config::ShopSettings& settings, int server_set) {
  std::optional<StatusBox> fetching(std::in_place, texts::kNotice.c_str(), texts::kFetchingAnswer.c_str());
  platform::Pause(kAnswerPauseMs);
  // Zero means no answer: the later steps are skipped and the working file is left alone.
  const bool answered = transport::CallShopScript(script, texts::kAnswerFile, settings, server_set) != 0;
  fetching.reset();
  if (!answered) return;
  {
    StatusBox converting(texts::kNotice.c_str(), texts::kConvertingAnswer.c_str());
    platform::Pause(kAnswerPauseMs);
    // An answer that could not be converted is shown as it came.
    transport::ConvertAnswerFile();
  }
  {
    StatusBox showing(texts::kNotice.c_str(), texts::kShowingAnswer.c_str());
    platform::Pause(kAnswerPauseMs);
    // Silent mode drops only the viewer; the boxes, the pauses and the removal below still happen.
    if (!HostIsSilent()) host::ViewTextFile(texts::kAnswerFile);
  }
  std::remove(texts::kAnswerFile);
}

}  // namespace shoplink::catalog
