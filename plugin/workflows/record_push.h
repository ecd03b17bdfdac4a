// What the product push and the customer push share: the objects every call
// of their hooks starts with, the questions, the one-record document, the
// upload to server set 1 and the call of the shop's script.
#pragma once

#include <cstdint>

#include "config/shop_settings.h"
#include "frame/host_api.h"
#include "frame/host_types.h"
#include "text/utf_text_writer.h"
#include "transport/transport.h"

namespace shoplink::workflows {

// The answer to a question (MessageBox style 6) that means yes.
inline constexpr host::i32 kYes = 0x5009;
// A message box with an OK key.
inline constexpr host::i32 kOkStyle = 1;

// What both hooks make first, for every call: their table made ready
// (GetTable, SetTableMode 255), a host file-name object for their document's
// bare name with mode 1 (destroyed on every way out of the hook) and a
// zeroed FTP connection record (its password wiped when the hook returns).
class PushCall {
 public:
  PushCall(int table, const char* document_name);
  PushCall(const PushCall&) = delete;
  PushCall& operator=(const PushCall&) = delete;

  // Null when the host has no such table.
  host::TableDescriptor* table() const { return table_; }
  transport::HostFileNameObject& document_name() { return document_name_; }
  transport::HostFtpUpload& upload() { return upload_; }

 private:
  host::TableDescriptor* table_;
  transport::HostFileNameObject document_name_;
  transport::HostFtpUpload upload_;
};

// The row of the editor's list the hook is about (arguments 4 and 6: the
// array of row pointers and the list position, whose 32-bit integers at
// offsets 80, 84 and 88 name element (88) - (80) + (84) of the array). Null
// when the host gave no array or no position. The host owns the row.
unsigned char* EditorRow(host::HookArgument rows, host::HookArgument position);

// Asks the yes/no question titled "Pytanie"; true for yes.
bool AskedYes(const char* question);

// The full path of the call's document, where it is written (mode "wt",
// replacing an older file): text::OutputDocument document(DocumentPath(call)).
inline const char* DocumentPath(PushCall& call) { return call.document_name().path(); }

// Tells the user that the document cannot be created ("Błąd otwarcia
// pliku", title "uwaga").
void ShowOpenFailed();

// The answer's line buffer (kAnswerBufferSize bytes, MemAlloc count 1,
// zero-filled), freed by Free() or when it goes. get() is null when the host
// had no memory.
class AnswerBuffer {
 public:
  AnswerBuffer();
  AnswerBuffer(const AnswerBuffer&) = delete;
  AnswerBuffer& operator=(const AnswerBuffer&) = delete;
  ~AnswerBuffer() { Free(); }
  char* get() const { return buffer_; }
  void Free();

 private:
  char* buffer_;
};

// Sends the written document through the host's FTP client to server set 1,
// under the status boxes "Otwarcie połączenia FTP" and "Wyslanie nowego
// towaru" (title "Komunikat"), each followed by a pause of 200 ms. False when
// the push ends here: a failed connect (nothing of the plug-in's own shown)
// or a failed upload ("Nieudane polaczenie z serwerem FTP"); the connection
// has been closed then (FtpDisconnect). True with the connection still open.
bool SendPushDocument(PushCall& call, const config::ShopSettings& settings);

// Calls the script (answer file "impre.txt", server set 1). When the shop
// could not be reached: frees `answer`, disconnects and returns false,
// showing nothing. Otherwise converts the answer file and returns true; the
// caller reads the verdict into `answer` when it has one.
bool CallPushScript(const char* script, const config::ShopSettings& settings, AnswerBuffer& answer);

// Shows "Operacja zdalna zakończona błędem: " with the error's text (title
// "Błąd").
void ShowRemoteError(const transport::AnswerVerdict& verdict);

// Shows "Połączenie z serwerem nie powiodło się." (title "Uwaga").
void ShowNoConnection();

// The last steps of every push that reached the script: the answer buffer
// freed, "impre.txt" deleted, the connection closed.
void EndPush(AnswerBuffer& answer);

// The way of a closed document to the shop, common to both pushes: nothing
// more when it is not whole (the user told); else sent, the script called,
// its verdict read when there is an answer buffer and shown (an error, or no
// verdict, with their messages; a success through `on_success` with the
// payload), and the push ended (EndPush). Returns nothing: the hook returns
// 0 on every way.
template <typename OnSuccess>
void SendPushAndShowVerdict(PushCall& call, const config::ShopSettings& settings, text::OutputDocument& document,
                            const char* script, AnswerBuffer& answer, OnSuccess on_success) {
  if (!text::ConfirmWrittenWhole(document)) return;
  // Sent from here on, also without a record.
  if (!SendPushDocument(call, settings)) return;
  if (!CallPushScript(script, settings, answer)) return;
  if (answer.get() != nullptr) {
    const transport::AnswerVerdict verdict = transport::ReadAnswerVerdict(answer.get());
    switch (verdict.kind) {
      case transport::AnswerVerdict::Kind::kError:
        ShowRemoteError(verdict);
        break;
      case transport::AnswerVerdict::Kind::kSuccess:
        on_success(verdict.text);
        break;
      case transport::AnswerVerdict::Kind::kNone:
        ShowNoConnection();
        break;
    }
  }
  EndPush(answer);
}

}  // namespace shoplink::workflows
