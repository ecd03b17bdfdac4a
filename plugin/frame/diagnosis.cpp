/*
 * Finds the first cause that kept the plug-in from attaching and shows it as one host message.
 * Results recorded during the attach are looked at first: feature bits, imports, then record
 * sizes. Only when these name no cause is the host asked for its own reason and the set of
 * compatibility checks run again. The formatting functions build their text in the caller's buffer
 * and cut what does not fit.
 */
#include "frame/diagnosis.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>

#include "frame/attach_sequence.h"
#include "frame/frame_texts.h"
#include "frame/host_api.h"
#include "frame/host_binding.h"
#include "frame/module_identity.h"
#include "frame/record_size_check.h"
#include "platform/platform.h"

namespace shoplink::frame {
namespace {

constexpr std::int32_t kMessageNumber = 15000;
constexpr std::int32_t kMessageFlags = 0xF001;
constexpr std::int32_t kMessageColours = 0x6E2E;

// The text travels as the argument of "%s", so a percent sign in it is not read as a conversion.
void Show(const char* text) {
  host::ShowFormattedMessage(kMessageNumber, texts::kDiagnosisTitle.c_str(), texts::kShowAsIs, kMessageFlags,
                             kMessageColours, text);
}

// Appends `piece` to the text in `buffer`, cut to fit kDiagnosisBufferSize.
void Append(char* buffer, const char* piece) {
  std::size_t length = std::strlen(buffer);
  // One byte is kept for the NUL: with 3000 characters held, 3072 - 1 - 3000 leaves room for 71.
  // The buffer must already be terminated, so callers set its first byte to NUL before the first
  // piece.
  std::size_t room = kDiagnosisBufferSize - 1 - length;
  std::size_t count = std::min(std::strlen(piece), room);
  std::memcpy(buffer + length, piece, count);
  buffer[length + count] = '\0';
}

// The platform formatter writes at most 1024 characters; a piece goes
// through a scratch buffer of that size so the message buffer cannot
// overflow whatever it already holds.
template <typename... Args>
void AppendFormatted(char* buffer, const char* format, Args... args) {
  char piece[1025];
  platform::FormatWindowsText(piece, format, args...);
  Append(buffer, piece);
}

// The bounded formatter: never writes past `size`, always terminates.
int FormatBounded(char* buffer, std::size_t size, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  if (length < 0) {
    // A runtime that reports a cut text as an error: keep what fits.
    buffer[size - 1] = '\0';
    return static_cast<int>(std::strlen(buffer));
  }
  // vsnprintf returns the length of the uncut text. Callers add the result to an offset, so a cut
  // text must count as the size - 1 characters really stored.
  return static_cast<std::size_t>(length) < size ? length : static_cast<int>(size - 1);
}

}  // namespace

char* FormatMissingFeatures(char* buffer, std::uint32_t missing_features) {
  buffer[0] = '\0';
  AppendFormatted(buffer, texts::kMissingFeatures.c_str(), missing_features, texts::kDisplayName.c_str());
  return buffer;
}

char* FormatMissingFunctions(char* buffer, std::uint32_t count, const std::uint16_t* ordinals) {
  char list[kMissingListSize];
  if (count == 1) {
    FormatBounded(list, sizeof list, texts::kOneMissingFunction.c_str(), ordinals[0]);
  } else {
    std::uint16_t sorted[kRecordedMissingImports];
    std::size_t recorded = std::min<std::size_t>(count, kRecordedMissingImports);
    std::copy(ordinals, ordinals + recorded, sorted);
    // Sorted downwards and then read from the back, so the numbers appear in rising order: 7, 3, 9
    // becomes 9, 7, 3 and is printed as 3, 7, 9.
    std::sort(sorted, sorted + recorded, std::greater<>());
    std::size_t length =
        static_cast<std::size_t>(FormatBounded(list, sizeof list, "%s", texts::kManyMissingFunctions.c_str()));
    // The length never passes 255, so at least one byte remains for the NUL; once the list is
    // full, further items add nothing.
    for (std::size_t i = recorded; i > 0 && length < sizeof list; --i) {
      int written =
          FormatBounded(list + length, sizeof list - length, texts::kMissingFunctionItem.c_str(), sorted[i - 1]);
      length += static_cast<std::size_t>(written);
    }
    // Each whole item ends in a comma, so the last one is removed.
    if (length > 0 && list[length - 1] == ',') list[length - 1] = '\0';
  }
  FormatBounded(buffer, kDiagnosisBufferSize, texts::kMissingFunctions.c_str(), texts::kDisplayName.c_str(), list,
                count == 1 ? texts::kMissingOne.c_str() : texts::kMissingMany.c_str());
  return buffer;
}

char* FormatRecordSizeReport(char* buffer) {
  buffer[0] = '\0';
  AppendFormatted(buffer, texts::kRecordSizeHeader.c_str(), texts::kDisplayName.c_str(), FileName());
  for (const RecordSizeEntry* entry = RecordSizeList(); entry != nullptr; entry = entry->next) {
    char found[16];
    // A found size of 0 is printed as a word, which is why the row takes this column as a string.
    if (entry->found == 0) {
      FormatBounded(found, sizeof found, "%s", texts::kNoSuchTable.c_str());
    } else {
      FormatBounded(found, sizeof found, "%d", static_cast<int>(entry->found));
    }
    AppendFormatted(buffer, texts::kRecordSizeRow.c_str(), entry->printed_name, static_cast<int>(entry->expected),
                    found);
  }
  AppendFormatted(buffer, texts::kRecordSizeFooter.c_str(), FileName());
  return buffer;
}

void ShowAttachDiagnosis() {
  static char buffer[kDiagnosisBufferSize];
  // The answer is dropped; the test below uses the bits stored from the (1, 1) query.
  if (HostFeatureQueryFn query = HostFeatureQuery()) query(1, -1);

  if (MissingFeatures() != 0) {
    Show(FormatMissingFeatures(buffer, MissingFeatures()));
    return;
  }
  // Must stay ahead of the host checks below, which call imported functions.
  const MissingImportRecord& missing = MissingImports();
  if (missing.count != 0) {
    Show(FormatMissingFunctions(buffer, missing.count, missing.ordinals));
    return;
  }
  if (RecordSizeList() != nullptr) {
    Show(FormatRecordSizeReport(buffer));
    return;
  }
  // Clearing first and forcing the last NUL keep the text terminated whether the host writes
  // nothing or fills the buffer.
  std::memset(buffer, 0, sizeof buffer);
  if (host::CheckPluginModule(Instance(), buffer, static_cast<std::int32_t>(sizeof buffer)) != 0) {
    buffer[sizeof buffer - 1] = '\0';
    Show(buffer);
    return;
  }
  // The size list can be empty because the attach stopped before comparing sizes, so the checks
  // are repeated here.
  if (!CompatibilityChecksPass()) {
    host::ShowFormattedMessage(kMessageNumber, texts::kDiagnosisTitle.c_str(), texts::kVersionsDiffer.c_str(),
                               kMessageFlags, kMessageColours, FileName(), FileName());
    return;
  }
  // Reached when the checks pass now, for example after the table hooks failed to install.
  host::ShowFormattedMessage(kMessageNumber, texts::kDiagnosisTitle.c_str(), texts::kNotInitialised.c_str(),
                             kMessageFlags, kMessageColours, FileName());
}

}  // namespace shoplink::frame
