// The steps the product push and the customer push share.
#include "workflows/record_push.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>

#include "catalog/record/record.h"
#include "frame/status_box.h"
#include "platform/platform.h"
#include "text/format.h"
#include "text/utf_text_writer.h"
#include "workflows/push_texts.h"

namespace shoplink::workflows {
namespace {

namespace texts = push_texts;

constexpr std::uint32_t kBoxPauseMs = 200;
constexpr host::i32 kYesNoStyle = 6;
// Every push goes to the first account and web server.
constexpr int kPushServerSet = 1;

// The list position: three 32-bit integers, the same on both builds.
constexpr std::size_t kFirstRowOffset = 80;
constexpr std::size_t kFirstSlotOffset = 84;
constexpr std::size_t kCurrentRowOffset = 88;

std::int32_t PositionValue(host::HookArgument position, std::size_t offset) {
  std::int32_t value;
  // Copied bytewise because the argument is a plain number that promises neither alignment nor an
  // object type at this offset.
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(position) + offset, sizeof value);
  return value;
}

}  // namespace

unsigned char* EditorRow(host::HookArgument rows, host::HookArgument position) {
  static_assert(sizeof(host::HookArgument) == sizeof(unsigned char*), "a row pointer travels as one argument");
  if (rows == 0 || position == 0) return nullptr;
  // The current row's distance from the first row, added to the first row's slot: current 12,
  // first row 10 and first slot 3 give element 5. The cast comes first so that a 64-bit build does
  // the whole sum in 64 bits.
  const std::ptrdiff_t slot = static_cast<std::ptrdiff_t>(PositionValue(position, kCurrentRowOffset)) -
                              PositionValue(position, kFirstRowOffset) + PositionValue(position, kFirstSlotOffset);
  return reinterpret_cast<unsigned char* const*>(rows)[slot];
}

// A null table does not stop the construction; the hooks must allow for it when they use table().
PushCall::PushCall(int table, const char* document_name)
    : table_(catalog::PrepareHostTable(table)), document_name_(document_name, transport::kWorkingFileMode) {}

bool AskedYes(const char* question) {
  // Only kYes counts as consent; whatever else the host returns is taken as no.
  return host::MessageBox(texts::kQuestion.c_str(), question, kYesNoStyle) == kYes;
}

void ShowOpenFailed() { host::MessageBox(texts::kFileErrorTitle.c_str(), texts::kFileOpenFailed.c_str(), kOkStyle); }

AnswerBuffer::AnswerBuffer()
    : buffer_(static_cast<char*>(host::MemAlloc(1, static_cast<std::uint32_t>(transport::kAnswerBufferSize)))) {}

void AnswerBuffer::Free() {
  if (buffer_ != nullptr) host::MemFree(buffer_);
  // The null makes a second Free harmless: CallPushScript or EndPush frees early, and the
  // destructor calls Free again.
  buffer_ = nullptr;
}

bool SendPushDocument(PushCall& call, const config::ShopSettings& settings) {
  // The optional lets reset() close the box as soon as the connect returns, before the next box
  // opens.
  std::optional<catalog::StatusBox> connecting(std::in_place, texts::kInformation.c_str(), texts::kOpeningFtp.c_str());
  platform::Pause(kBoxPauseMs);
  const bool connected = call.upload().Connect(settings, kPushServerSet);
  connecting.reset();
  if (!connected) {
    // The host reports a failed connect itself.
    transport::DisconnectHostFtp();
    return false;
  }
  std::optional<catalog::StatusBox> sending(std::in_place, texts::kInformation.c_str(), texts::kSendingRecord.c_str());
  platform::Pause(kBoxPauseMs);
  const bool sent = transport::PutFile(call.document_name(), call.document_name());
  // Closed before the result is looked at, so the failure message does not appear on top of the
  // box.
  sending.reset();
  if (!sent) {
    host::ShowMessage(texts::kFtpFailed.c_str());
    transport::DisconnectHostFtp();
    return false;
  }
  // The duty to disconnect now passes on: to CallPushScript when the script call fails, otherwise
  // to EndPush.
  return true;
}

bool CallPushScript(const char* script, const config::ShopSettings& settings, AnswerBuffer& answer) {
  // On 0 SendPushAndShowVerdict returns without reaching EndPush, so this branch must free the
  // buffer and disconnect itself.
  if (transport::CallShopScript(script, texts::kAnswerFile, settings, kPushServerSet) == 0) {
    answer.Free();
    transport::DisconnectHostFtp();
    return false;
  }
  // Must come before ReadAnswerVerdict, which the caller runs next.
  transport::ConvertAnswerFile();
  return true;
}

void ShowRemoteError(const transport::AnswerVerdict& verdict) {
  // The shop's text travels as the argument of "%s", so a percent sign in it is not taken as a
  // format.
  text::FormattedMessageBox(texts::kError.c_str(), texts::kRemoteErrorFormat.c_str(), kOkStyle, verdict.text);
}

void ShowNoConnection() { host::MessageBox(texts::kNotice.c_str(), texts::kNoConnection.c_str(), kOkStyle); }

void EndPush(AnswerBuffer& answer) {
  answer.Free();
  // If the file is already gone, remove merely fails, and the disconnect still follows.
  std::remove(texts::kAnswerFile);
  transport::DisconnectHostFtp();
}

}  // namespace shoplink::workflows
