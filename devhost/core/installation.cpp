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

}  // namespace

bool CreateDemoInstallation(const std::string& root, std::string* error) {
  std::error_code code;
  fs::create_directories(fs::path(root) / kLocalDirectoryName, code);
  if (code) {
    *error = "cannot create " + root + ": " + code.message();
    return false;
  }
  return WriteWholeFile(fs::path(root) / "EWIKLO.INI", kDemoMainIni, error) && store::CreateDemoStore(root, error);
}

bool EnterInstallation(const std::string& root, std::string* error) {
  std::error_code code;
  if (!fs::is_directory(root, code)) {
    *error = "no installation at " + root + " (create one with: devhost create-demo " + root + ")";
    return false;
  }
  fs::current_path(root, code);
  if (code) {
    *error = "cannot enter " + root + ": " + code.message();
    return false;
  }
  return true;
}

}  // namespace devhost
