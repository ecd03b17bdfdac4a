#include "devhost/core/installation.h"

#include <filesystem>
#include <system_error>

#include "devhost/core/store/demo_store.h"
#include "devhost/core/whole_file.h"

namespace devhost {
namespace fs = std::filesystem;

namespace {

// Sample settings of the demo installation, in the host code page (ASCII
// here). The shop's address and account are set when a shop is chosen.
// Section "Instalacja" holds the installation data that settings defaults
// are made from (docs/settings.md): sample placeholders, and a profile's own
// user name and key as an example of their form.
constexpr const char* kDemoMainIni =
    "[Sklep]\r\n"
    "Profil=0\r\n"
    "[Instalacja]\r\n"
    "PlaceholderHost=adres.serwera.www\r\n"
    "PlaceholderPassword=haslo_ftp\r\n"
    "PlaceholderKey=wpisz_klucz_autoryzacji\r\n"
    "UserFTP.5=sklep_demo\r\n"
    "AuthKey.5=00000000000000000000000000000000\r\n";

constexpr const char* kMainIniName = "EWIKLO.INI";

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
    char y = (b[i] >= 'a' && b[i] <= 'z') ? static_cast<char>(b[i] - 'a' + 'A') : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool CreateDemoInstallation(const std::string& root, std::string* error) {
  std::error_code code;
  fs::create_directories(fs::path(root) / kLocalDirectoryName, code);
  if (code) {
    *error = "cannot create " + root + ": " + code.message();
    return false;
  }
  return WriteWholeFile(fs::path(root) / kMainIniName, kDemoMainIni, error) && store::CreateDemoStore(root, error);
}

bool CheckInstallation(const std::string& root, std::string* error) {
  std::error_code code;
  bool found = false;
  if (fs::is_directory(root, code)) {
    for (fs::directory_iterator entry(root, code), end; !code && entry != end; entry.increment(code)) {
      if (SameIgnoringAsciiCase(entry->path().filename().string(), kMainIniName)) found = true;
    }
  }
  if (!found) {
    fs::path shown = fs::absolute(root, code).lexically_normal();
    std::string name = code ? root : shown.string();
    if (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
    *error = "no installation at " + name + " (create one with: devhost create-demo " + name + ")";
  }
  return found;
}

bool EnterInstallation(const std::string& root, std::string* error) {
  if (!CheckInstallation(root, error)) return false;
  std::error_code code;
  fs::current_path(root, code);
  if (code) {
    *error = "cannot enter " + root + ": " + code.message();
    return false;
  }
  return true;
}

}  // namespace devhost
