// The attach diagnosis: why the plug-in did not attach, shown when the host
// asks for it at activation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shoplink::frame {

// Every diagnosis text fits this many characters with its NUL.
inline constexpr std::size_t kDiagnosisBufferSize = 3072;
// The list of missing functions in its text fits this many.
inline constexpr std::size_t kMissingListSize = 256;

// Shows the one message that names the first cause found. Shows nothing
// when the host lacks the message operation itself.
void ShowAttachDiagnosis();

// The texts, for the diagnosis and its tests: each formats into `buffer` of
// kDiagnosisBufferSize characters and returns it.
char* FormatMissingFeatures(char* buffer, std::uint32_t missing_features);
char* FormatMissingFunctions(char* buffer, std::uint32_t count, const std::uint16_t* ordinals);
char* FormatRecordSizeReport(char* buffer);

}  // namespace shoplink::frame
