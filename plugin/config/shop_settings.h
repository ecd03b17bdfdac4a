// The shop connection settings of one action: web servers and script paths,
// three FTP accounts, the authentication key, image and description
// directories and the workstation number.
//
// Every action that talks to the shop loads a fresh record with
// LoadShopSettings and hands copies of it on by value; nothing is cached
// between actions. The files, keys, defaults and the installation data they
// use are described in docs/settings.md.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shoplink::config {

// Field capacities in bytes, the terminating NUL included.
inline constexpr std::size_t kAddressSize = 101;  // server names, directories, script paths
inline constexpr std::size_t kAccountSize = 61;   // FTP host, user and password
inline constexpr std::size_t kAuthKeySize = 50;
inline constexpr std::size_t kLocalPathSize = 260;  // local directories

// Texts are NUL-terminated host text; numbers are 16-bit signed. Each field
// bears the name of its key. Server set 1 uses the fields without suffix, set
// 2 those with suffix 2, set 3 those with suffix 3 (see ServerSetOf).
struct ShopSettings {
  char SerwerWWW[kAddressSize];
  char DirWWW[kAddressSize];
  char UpdatePath[kAddressSize];
  char SynchronizePath[kAddressSize];
  char GetOrdersPath[kAddressSize];
  std::int16_t CzyHTTPS;  // 0 HTTP, 1 HTTPS
  char HostFTP[kAccountSize];
  char UserFTP[kAccountSize];
  char PassFTP[kAccountSize];
  char DirFTP[kAddressSize];
  std::int16_t PasywnyFTP;
  std::int16_t PortFTP;

  char SerwerWWW2[kAddressSize];
  char DirWWW2[kAddressSize];
  char UpdatePath2[kAddressSize];
  char SynchronizePath2[kAddressSize];
  char HostFTP2[kAccountSize];
  char UserFTP2[kAccountSize];
  char PassFTP2[kAccountSize];
  char DirFTP2[kAddressSize];
  std::int16_t PasywnyFTP2;

  char SerwerWWW3[kAddressSize];
  char DirWWW3[kAddressSize];
  char UpdatePath3[kAddressSize];
  char SynchronizePath3[kAddressSize];
  char HostFTP3[kAccountSize];
  char UserFTP3[kAccountSize];
  char PassFTP3[kAccountSize];
  char DirFTP3[kAddressSize];
  std::int16_t PasywnyFTP3;

  char AuthKey[kAuthKeySize];
  char imgDir[kAddressSize];  // remote image directory, the same for every set
  char localImgDir[kLocalPathSize];
  char KatalogObrazkow[kLocalPathSize];  // from "sklepObr.ini"
  char KatalogOpisow[kLocalPathSize];    // from "sklepObr.ini"
  char CustomersPath[kAddressSize];
  char DocumentsPath[kAddressSize];
  std::int16_t NrStanowiska;  // from "EWIKLOLOCAL.INI"
};

// Field order and widths, natural alignment (a 16-bit field after an odd
// number of bytes takes one padding byte before it).
static_assert(sizeof(ShopSettings::SerwerWWW) == 101 && sizeof(ShopSettings::HostFTP) == 61);
static_assert(sizeof(ShopSettings::AuthKey) == 50 && sizeof(ShopSettings::KatalogOpisow) == 260);
static_assert(offsetof(ShopSettings, SerwerWWW) == 0);
static_assert(offsetof(ShopSettings, DirWWW) == 101);
static_assert(offsetof(ShopSettings, UpdatePath) == 202);
static_assert(offsetof(ShopSettings, SynchronizePath) == 303);
static_assert(offsetof(ShopSettings, GetOrdersPath) == 404);
static_assert(offsetof(ShopSettings, CzyHTTPS) == 506);
static_assert(offsetof(ShopSettings, HostFTP) == 508);
static_assert(offsetof(ShopSettings, UserFTP) == 569);
static_assert(offsetof(ShopSettings, PassFTP) == 630);
static_assert(offsetof(ShopSettings, DirFTP) == 691);
static_assert(offsetof(ShopSettings, PasywnyFTP) == 792);
static_assert(offsetof(ShopSettings, PortFTP) == 794);
static_assert(offsetof(ShopSettings, SerwerWWW2) == 796);
static_assert(offsetof(ShopSettings, DirWWW2) == 897);
static_assert(offsetof(ShopSettings, UpdatePath2) == 998);
static_assert(offsetof(ShopSettings, SynchronizePath2) == 1099);
static_assert(offsetof(ShopSettings, HostFTP2) == 1200);
static_assert(offsetof(ShopSettings, UserFTP2) == 1261);
static_assert(offsetof(ShopSettings, PassFTP2) == 1322);
static_assert(offsetof(ShopSettings, DirFTP2) == 1383);
static_assert(offsetof(ShopSettings, PasywnyFTP2) == 1484);
static_assert(offsetof(ShopSettings, SerwerWWW3) == 1486);
static_assert(offsetof(ShopSettings, DirWWW3) == 1587);
static_assert(offsetof(ShopSettings, UpdatePath3) == 1688);
static_assert(offsetof(ShopSettings, SynchronizePath3) == 1789);
static_assert(offsetof(ShopSettings, HostFTP3) == 1890);
static_assert(offsetof(ShopSettings, UserFTP3) == 1951);
static_assert(offsetof(ShopSettings, PassFTP3) == 2012);
static_assert(offsetof(ShopSettings, DirFTP3) == 2073);
static_assert(offsetof(ShopSettings, PasywnyFTP3) == 2174);
static_assert(offsetof(ShopSettings, AuthKey) == 2176);
static_assert(offsetof(ShopSettings, imgDir) == 2226);
static_assert(offsetof(ShopSettings, localImgDir) == 2327);
static_assert(offsetof(ShopSettings, KatalogObrazkow) == 2587);
static_assert(offsetof(ShopSettings, KatalogOpisow) == 2847);
static_assert(offsetof(ShopSettings, CustomersPath) == 3107);
static_assert(offsetof(ShopSettings, DocumentsPath) == 3208);
static_assert(offsetof(ShopSettings, NrStanowiska) == 3310);
static_assert(sizeof(ShopSettings) == 3312);

// Fills every field of `settings`, from the INI files or from its default,
// for the process's installation profile. Writes back the defaults of keys
// whose read failed (where the key's row says so); never rewrites a value
// the user entered. Reports nothing: a failed read or write only brings in
// the default.
void LoadShopSettings(ShopSettings* settings);

// The same for a given installation profile (the profile is fixed for the
// process; tests load the settings of other profiles with this).
void LoadShopSettingsForProfile(int profile, ShopSettings* settings);

// The fields of one server set. The texts point into the settings record and
// stay valid while it lives.
struct ServerSetFields {
  const char* web_server;        // SerwerWWW, SerwerWWW2, SerwerWWW3
  const char* script_directory;  // DirWWW, DirWWW2, DirWWW3
  const char* update_path;       // UpdatePath, UpdatePath2, UpdatePath3
  const char* synchronize_path;  // SynchronizePath, SynchronizePath2, SynchronizePath3
  const char* ftp_host;          // HostFTP, HostFTP2, HostFTP3
  const char* ftp_user;          // UserFTP, UserFTP2, UserFTP3
  const char* ftp_password;      // PassFTP, PassFTP2, PassFTP3
  const char* ftp_directory;     // DirFTP, DirFTP2, DirFTP3
  std::int16_t ftp_passive;      // PasywnyFTP, PasywnyFTP2, PasywnyFTP3
  std::uint16_t ftp_port;        // PortFTP for set 1; 0 for sets 2 and 3
};

// Server set 2 or 3 gives that set; any other number gives set 1.
ServerSetFields ServerSetOf(const ShopSettings& settings, int server_set);

}  // namespace shoplink::config
