// The host's INI reader and writer on any file: a read never fails hard, and
// a value written reads back as written, whatever the file held before.
#include <cstdio>
#include <optional>
#include <string>

#include "devhost/core/ini_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  shoplink::fuzz::EnterScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen("EWIKLO.INI", "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  // The names and values the plug-in uses, and one spelled in another case.
  devhost::ReadIniValue("EWIKLO.INI", "SklepWWW", "AdresWWW");
  devhost::ReadIniValue("EWIKLO.INI", "sklepwww", "portftp");
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } writes[] = {
      {"SklepWWW", "PortFTP", "21"},
      {"SklepWWW", "AdresWWW", "sklep.example.pl"},
      {"Nowa", "Klucz", ""},
  };
  for (const auto& write : writes) {
    if (!devhost::WriteIniValue("EWIKLO.INI", write.section, write.key, write.value)) std::abort();
    std::optional<std::string> back = devhost::ReadIniValue("EWIKLO.INI", write.section, write.key);
    if (!back || *back != write.value) std::abort();
  }
  return 0;
}
