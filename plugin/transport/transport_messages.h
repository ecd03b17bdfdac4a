// The texts of shop transport, as host text: the messages of the transfer
// tool's exit codes and the entry it leaves in "curl.log".
#pragma once

#include "text/host_text.h"

namespace shoplink::transport::messages {

using namespace shoplink::text_literals;

inline constexpr auto& kTitle = "Uwaga"_host;

// What stands for "%s" in a message.
enum class MessageValue { kFileName, kFtpHost, kCodeAndFileName };

struct ExitCodeMessage {
  int codes[2];  // the exit codes the row is for; 0 where a row has one
  const char* format;
  MessageValue value;
};

// By the tool's exit code; a code of no row takes kOtherExitCode.
inline constexpr ExitCodeMessage kExitCodeMessages[] = {
    {{3, 62}, "Niepoprawny URL podczas wysyłania pliku\n%s"_host.c_str(), MessageValue::kFileName},
    {{6, 0}, "Nie można odnaleźć serwera %s"_host.c_str(), MessageValue::kFtpHost},
    {{7, 0}, "Nie można połączyć się z serwerem podczas wysyłania pliku\n%s"_host.c_str(), MessageValue::kFileName},
    {{8, 0},
     "Brak uprawnień do zapisu plików na serwer FTP podczas wysyłania pliku\n%s"_host.c_str(),
     MessageValue::kFileName},
    {{67, 74}, "Błąd logowania na serwerze podczas wysyłania pliku\n%s"_host.c_str(), MessageValue::kFileName},
    {{70, 0}, "Brak miejsca na serwerze FTP podczas wysyłania pliku\n%s"_host.c_str(), MessageValue::kFileName},
};
inline constexpr ExitCodeMessage kOtherExitCode = {
    {0, 0}, "Błąd CURL (%d)\n\nPodczas wysyłania pliku\n%s"_host.c_str(), MessageValue::kCodeAndFileName};

// The entry of one failed run in "curl.log": date, exit code, argument text.
inline constexpr auto& kLogEntry =
    "Data:%s Komenda CURL zakonczyla sie niepowodzeniem, blad nr %d:\r\nCURL %s\r\n-------------\r\n"_host;

}  // namespace shoplink::transport::messages
