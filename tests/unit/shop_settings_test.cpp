// Loading the shop settings from the installation's INI files: defaults by
// profile, installation data, write-back, the three files and overlong
// values.
#include "config/shop_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "devhost/core/host_files.h"
#include "devhost/core/ini_file.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "scratch_installation.h"

namespace {

namespace config = shoplink::config;
namespace host = shoplink::host;
using config::ShopSettings;

// Puts INI files into the scratch folder, runs the loader for a chosen profile, and checks both
// the returned fields and what the files hold afterwards. The values come from three files: a main
// file, which is VOZ.INI for profile 1 and EWIKLO.INI for the others tried here, a local file with
// the workstation number, and an image file with two folders. A missing key takes a default that
// can depend on the profile and on the [Instalacja] section, and the default is usually written
// back. A load therefore changes the input of the next one, and tests that load repeatedly rewrite
// their files first.
constexpr const char* kAuthKey5 = "0123456789abcdef0123456789abcdef";

// The installation data of the tests' installation.
constexpr const char* kInstallationData =
    "[Instalacja]\r\n"
    "PlaceholderHost=adres.serwera.www\r\n"
    "PlaceholderPassword=haslo_ftp\r\n"
    "PlaceholderKey=wpisz_klucz\r\n"
    "UserFTP.5=sklep5\r\n"
    "AuthKey.5=0123456789abcdef0123456789abcdef\r\n";

class ShopSettingsTest : public shoplink::testing::ScratchInstallation {
 protected:
  ShopSettings Load(int profile) {
    ShopSettings settings;
    // A field the loader fails to set then shows up as a run of U characters or as the number
    // 21845 (0x5555), instead of passing for an empty text or a zero.
    std::memset(&settings, 0x55, sizeof settings);
    config::LoadShopSettingsForProfile(profile, &settings);
    return settings;
  }
  // The path is asked for on each call and not stored, because LongLocalDirectory changes the
  // current folder, and with it the local directory, in the middle of a test.
  static std::string LocalFile() { return devhost::LocalDirectory() + devhost::kPathSeparator + "EWIKLOLOCAL.INI"; }
  // This directory comes from the host interface and the file name is appended directly, without
  // the separator that LocalFile adds.
  static std::string ImageFile() { return std::string(host::GetLocalDirectory()) + "sklepObr.ini"; }
  // No value means the key is absent; an empty string means the key is there with nothing after
  // it. The tests rely on the difference, since an empty text counts as a setting and a missing
  // one gets a default.
  static std::optional<std::string> Ini(const std::string& file, const char* section, const char* key) {
    return devhost::ReadIniValue(file, section, key);
  }
};

// Every default of the standard profile, and where it went.
TEST_F(ShopSettingsTest, AnEmptyMainFileIsFilledWithEveryDefaultButTheScriptPaths) {
  WriteFile("EWIKLO.INI", kInstallationData);
  const ShopSettings s = Load(0);

  struct Expected {
    const char* key;
    // Points into the settings object of the test, which must outlive the table.
    const char* field;
    const char* written;  // null: not written back
  };
  // Server sets 2 and 3 use the same placeholders as set 1 with their digit appended:
  // adres.serwera.www becomes adres.serwera.www2 and haslo_ftp becomes haslo_ftp3.
  const Expected texts[] = {
      {"SerwerWWW", s.SerwerWWW, "adres.serwera.www"},
      {"DirWWW", s.DirWWW, "katalog_skryptow/"},
      {"UpdatePath", s.UpdatePath, nullptr},
      {"SynchronizePath", s.SynchronizePath, nullptr},
      {"GetOrdersPath", s.GetOrdersPath, nullptr},
      {"HostFTP", s.HostFTP, "host_ftp"},
      {"UserFTP", s.UserFTP, "user_ftp"},
      {"PassFTP", s.PassFTP, "haslo_ftp"},
      {"DirFTP", s.DirFTP, "path_ftp/"},
      {"SerwerWWW2", s.SerwerWWW2, "adres.serwera.www2"},
      {"DirWWW2", s.DirWWW2, "katalog_skryptow2/"},
      {"UpdatePath2", s.UpdatePath2, nullptr},
      {"SynchronizePath2", s.SynchronizePath2, nullptr},
      {"HostFTP2", s.HostFTP2, "host_ftp2"},
      {"UserFTP2", s.UserFTP2, "user_ftp2"},
      {"PassFTP2", s.PassFTP2, "haslo_ftp2"},
      {"DirFTP2", s.DirFTP2, "path_ftp2/"},
      {"SerwerWWW3", s.SerwerWWW3, "adres.serwera.www3"},
      {"DirWWW3", s.DirWWW3, "katalog_skryptow3/"},
      {"UpdatePath3", s.UpdatePath3, nullptr},
      {"SynchronizePath3", s.SynchronizePath3, nullptr},
      {"HostFTP3", s.HostFTP3, "host_ftp3"},
      {"UserFTP3", s.UserFTP3, "user_ftp3"},
      {"PassFTP3", s.PassFTP3, "haslo_ftp3"},
      {"DirFTP3", s.DirFTP3, "path_ftp3/"},
      {"AuthKey", s.AuthKey, "wpisz_klucz"},
      {"imgDir", s.imgDir, "katalog_obrazkow/"},
      {"localImgDir", s.localImgDir, ".\\"},
      {"CustomersPath", s.CustomersPath, nullptr},
      {"DocumentsPath", s.DocumentsPath, nullptr},
  };
  for (const Expected& e : texts) {
    const std::optional<std::string> in_file = Ini("EWIKLO.INI", "SklepWWW", e.key);
    if (e.written != nullptr) {
      EXPECT_STREQ(e.field, e.written) << e.key;
      EXPECT_EQ(in_file, std::optional<std::string>(e.written)) << e.key;
    } else {
      EXPECT_EQ(in_file, std::nullopt) << e.key << " was written back";
    }
  }
  // For the script paths the loop has checked just their absence from the file. These lines check
  // that six of the nine still have their default in memory.
  EXPECT_STREQ(s.UpdatePath, "/update.php");
  EXPECT_STREQ(s.UpdatePath3, "/update.php");
  EXPECT_STREQ(s.SynchronizePath2, "/import.php");
  EXPECT_STREQ(s.GetOrdersPath, "/edi_order.php");
  EXPECT_STREQ(s.CustomersPath, "/imp_customers.php");
  EXPECT_STREQ(s.DocumentsPath, "/imp_documents.php");

  const std::pair<const char*, std::int16_t> numbers[] = {
      {"CzyHTTPS", s.CzyHTTPS},       {"PasywnyFTP", s.PasywnyFTP},   {"PortFTP", s.PortFTP},
      {"PasywnyFTP2", s.PasywnyFTP2}, {"PasywnyFTP3", s.PasywnyFTP3},
  };
  // Matched by position with the pairs above, so a key added there needs its value at the same
  // place here.
  const std::int16_t expected_numbers[] = {0, 1, 21, 1, 1};
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    EXPECT_EQ(numbers[i].second, expected_numbers[i]) << numbers[i].first;
    EXPECT_EQ(Ini("EWIKLO.INI", "SklepWWW", numbers[i].first), std::to_string(expected_numbers[i])) << numbers[i].first;
  }

  EXPECT_STREQ(s.KatalogObrazkow, "c:\\obrazki\\");
  EXPECT_STREQ(s.KatalogOpisow, "c:\\opisy\\");
  EXPECT_EQ(Ini(ImageFile(), "Sciezki", "KatalogObrazkow"), "c:\\obrazki\\");
  EXPECT_EQ(Ini(ImageFile(), "Sciezki", "KatalogOpisow"), "c:\\opisy\\");

  EXPECT_EQ(s.NrStanowiska, 0);
  EXPECT_EQ(Ini(LocalFile(), "SklepWWW", "NrStanowiska"), "0");

  // The installation data is read, never written.
  EXPECT_EQ(ReadFile("EWIKLO.INI").find(kInstallationData), 0u);
}

// The keys are read in a fixed order; those written back reach the section
// in that order (a new key goes at the end of its section).
TEST_F(ShopSettingsTest, DefaultsAreWrittenInTheOrderTheKeysAreRead) {
  WriteFile("EWIKLO.INI", kInstallationData);
  Load(0);
  const std::string file = ReadFile("EWIKLO.INI");
  const std::size_t section = file.find("[SklepWWW]\r\n");
  ASSERT_NE(section, std::string::npos);
  std::string keys;
  // The heading takes 12 bytes, ten for [SklepWWW] and two for the line end. From there on all
  // lines up to the end of the file are taken as keys, so the check needs this section to be the
  // last one, as it is when the loader adds it after the installation data.
  for (std::size_t line = section + 12; line < file.size();) {
    std::size_t end = file.find("\r\n", line);
    // A last line without a line end runs to the end of the file; adding 2 then moves past the
    // size and ends the loop.
    if (end == std::string::npos) end = file.size();
    keys += file.substr(line, file.find('=', line) - line) + " ";
    line = end + 2;
  }
  // The script paths are missing because their defaults are not written. Both image directories
  // come right after DirWWW and AuthKey comes last, so the order is not that of the table in the
  // test above.
  EXPECT_EQ(keys,
            "SerwerWWW DirWWW imgDir localImgDir CzyHTTPS HostFTP UserFTP PassFTP DirFTP PasywnyFTP PortFTP "
            "SerwerWWW2 DirWWW2 HostFTP2 UserFTP2 PassFTP2 DirFTP2 PasywnyFTP2 SerwerWWW3 DirWWW3 HostFTP3 "
            "UserFTP3 PassFTP3 DirFTP3 PasywnyFTP3 AuthKey ");
  EXPECT_EQ(ReadFile(ImageFile()), "[Sciezki]\r\nKatalogObrazkow=c:\\obrazki\\\r\nKatalogOpisow=c:\\opisy\\\r\n");
}

TEST_F(ShopSettingsTest, WithoutInstallationDataThePlaceholdersAreEmpty) {
  WriteFile("EWIKLO.INI", "");
  const ShopSettings s = Load(5);
  EXPECT_STREQ(s.SerwerWWW, "");
  // Not "2": the digit of the set is appended only when the installation supplies a placeholder.
  EXPECT_STREQ(s.SerwerWWW2, "");
  EXPECT_STREQ(s.PassFTP, "");
  EXPECT_STREQ(s.PassFTP3, "");
  EXPECT_STREQ(s.UserFTP, "user_ftp");  // profile 5 without its user name
  EXPECT_STREQ(s.AuthKey, "");
  // The empty default is still written, as a key without a value. A later load finds the key
  // present and takes the empty text as the setting, even if a placeholder has been added since.
  EXPECT_EQ(Ini("EWIKLO.INI", "SklepWWW", "SerwerWWW"), "");
}

TEST_F(ShopSettingsTest, DefaultsFollowTheProfile) {
  struct ProfileCase {
    int profile;
    const char* key;
    const char* expected;
  };
  // Profiles 6, 12 and 13 stand for those without a special case for the key and get the standard
  // default. Profile 5 takes sklep5 and kAuthKey5 from the installation data, so that constant
  // must stay equal to the AuthKey.5 line. Profile 2 would take its user name from there too, but
  // the data has no UserFTP.2, which leaves user_ftp.
  const ProfileCase cases[] = {
      {1, "DirWWW", ""},
      {2, "DirWWW", "tx9/"},
      {3, "DirWWW", "tx9/"},
      {5, "DirWWW", "tx9/"},
      {7, "DirWWW", "tx9/"},
      {8, "DirWWW", "tx9/"},
      {9, "DirWWW", "tx9/"},
      {10, "DirWWW", "tx9/"},
      {11, "DirWWW", "tx9/"},
      {4, "DirWWW", "zencart/tx9/"},
      {20, "DirWWW", "/webservice/"},
      {6, "DirWWW", "katalog_skryptow/"},
      {1, "imgDir", ""},
      {9, "imgDir", ""},
      {10, "imgDir", ""},
      {20, "imgDir", ""},
      {2, "imgDir", "/images/"},
      {8, "imgDir", "/images/"},
      {3, "imgDir", "/autoinstalator/joomla1/images/produkty/"},
      {4, "imgDir", "zencart/tx9/"},
      {5, "imgDir", "/public_html/images/produkty/"},
      {7, "imgDir", "/soteshop/web/media/obrazki/"},
      {11, "imgDir", "/sklep1/images/"},
      {12, "imgDir", "katalog_obrazkow/"},
      {3, "localImgDir", "c:\\obrazki\\"},
      {7, "localImgDir", "c:\\obrazki\\"},
      {8, "localImgDir", "c:\\obrazki\\"},
      {13, "localImgDir", "c:\\obrazki\\"},
      {4, "localImgDir", ".\\"},
      {12, "localImgDir", ".\\"},
      {4, "UserFTP", "zencart"},
      {9, "UserFTP", "userFTP"},
      {20, "UserFTP", "userFTP"},
      {11, "UserFTP", "wymiana"},
      {5, "UserFTP", "sklep5"},
      {2, "UserFTP", "user_ftp"},
      {0, "UserFTP", "user_ftp"},
      {1, "DirFTP", "/"},
      {10, "DirFTP", "/"},
      {2, "DirFTP", "/tx9/"},
      {8, "DirFTP", "/tx9/"},
      {9, "DirFTP", "/tx9/"},
      {20, "DirFTP", "/tx9/"},
      {3, "DirFTP", "autoinstalator/joomla1/tx9/"},
      {4, "DirFTP", "/temp/"},
      {5, "DirFTP", "/public_html/tx9/"},
      {7, "DirFTP", "/soteshop/web/tx9/"},
      {11, "DirFTP", "/sklep1/tx9/"},
      {21, "DirFTP", "path_ftp/"},
      {6, "DirFTP", "path_ftp/"},
      {12, "UserFTP", "user_ftp"},
      {13, "DirWWW", "katalog_skryptow/"},
      {0, "imgDir", "katalog_obrazkow/"},
      {5, "AuthKey", kAuthKey5},
      {69, "AuthKey", "wpisz_klucz"},  // an installation key profile without its key
      {70, "AuthKey", "wpisz_klucz"},
  };
  for (const ProfileCase& c : cases) {
    const char* main = c.profile == 1 ? "VOZ.INI" : "EWIKLO.INI";
    // Both files are reset for each case, because the previous load has written its defaults.
    // Without this, profile 4 would find the DirWWW=tx9/ left by profile 11 and never get to its
    // own zencart/tx9/.
    std::filesystem::remove("VOZ.INI");
    WriteFile("EWIKLO.INI", kInstallationData);
    Load(c.profile);
    // Compares what was written to the file and not the field, so the main file has to be the one
    // the profile uses.
    EXPECT_EQ(Ini(main, "SklepWWW", c.key), c.expected) << "profile " << c.profile << " " << c.key;
  }
}

// The installation data holds a user name and a key for every profile; only
// the profiles that take theirs from it do.
TEST_F(ShopSettingsTest, OnlyTheirOwnProfilesTakeUserNamesAndKeysFromTheInstallation) {
  // Every profile either table names, and some neither names.
  const int profiles[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 25, 48, 69, 70};
  std::string data = "[Instalacja]\r\nPlaceholderKey=wpisz_klucz\r\n";
  for (int profile : profiles) {
    const std::string n = std::to_string(profile);
    data += "UserFTP." + n + "=user" + n + "\r\nAuthKey." + n + "=key" + n + "\r\n";
  }
  // The profiles with their own user name all have their own key as well, but not the reverse.
  // Profiles 4, 9, 11 and 20 combine a fixed user name with a key from the installation, and 14,
  // 25, 48 and 69 combine the general user_ftp with one.
  const std::set<int> own_user = {1, 2, 3, 5, 7, 8, 10};
  const std::set<int> own_key = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 14, 20, 25, 48, 69};
  for (int profile : profiles) {
    std::filesystem::remove("VOZ.INI");
    WriteFile("EWIKLO.INI", data);
    const ShopSettings s = Load(profile);
    const std::string n = std::to_string(profile);
    std::string user = own_user.count(profile) ? "user" + n : "user_ftp";
    // The data does hold UserFTP.4=user4, so this also shows that a fixed name wins over an
    // installation entry. The same goes for the three profiles below.
    if (profile == 4) user = "zencart";
    if (profile == 9 || profile == 20) user = "userFTP";
    if (profile == 11) user = "wymiana";
    EXPECT_EQ(s.UserFTP, user) << "profile " << profile;
    EXPECT_EQ(s.AuthKey, own_key.count(profile) ? "key" + n : std::string("wpisz_klucz")) << "profile " << profile;
  }
}

TEST_F(ShopSettingsTest, ValuesInTheFilesAreUsedAndNeverRewritten) {
  // Holds all the keys whose defaults would be written back, which the comparison of the whole
  // file below depends on. Of the script paths only UpdatePath is present; the others may be
  // missing because their defaults stay in memory.
  const std::string main =
      "[SklepWWW]\r\nSerwerWWW=sklep.example\r\nDirWWW=\r\nCzyHTTPS=5\r\nPortFTP=2121\r\nPasywnyFTP=0\r\n"
      "HostFTP=ftp.example\r\nUserFTP=jan\r\nPassFTP=tajne\r\nDirFTP=/www/\r\nUpdatePath=/u.php\r\n"
      "SerwerWWW2=drugi.example\r\nDirWWW2=s2/\r\nHostFTP2=ftp2\r\nUserFTP2=u2\r\nPassFTP2=p2\r\nDirFTP2=/d2/\r\n"
      "PasywnyFTP2=-1\r\nSerwerWWW3=trzeci.example\r\nDirWWW3=s3/\r\nHostFTP3=ftp3\r\nUserFTP3=u3\r\n"
      "PassFTP3=p3\r\nDirFTP3=/d3/\r\nPasywnyFTP3=0\r\nAuthKey=\r\nimgDir=/img/\r\nlocalImgDir=d:\\foto\\\r\n";
  WriteFile("EWIKLO.INI", main);
  WriteFile(LocalFile(), "[SklepWWW]\r\nNrStanowiska=3\r\n");
  WriteFile(ImageFile(), "[Sciezki]\r\nKatalogObrazkow=d:\\obr\\\r\nKatalogOpisow=\r\n");

  const ShopSettings s = Load(0);
  EXPECT_STREQ(s.SerwerWWW, "sklep.example");
  EXPECT_STREQ(s.DirWWW, "");  // present but empty: no default
  EXPECT_EQ(s.CzyHTTPS, 1);    // any value but 0 is HTTPS
  EXPECT_EQ(s.PortFTP, 2121);
  EXPECT_EQ(s.PasywnyFTP, 0);
  // The passive flag keeps the number from the file, while CzyHTTPS above is reduced from 5 to 1.
  EXPECT_EQ(s.PasywnyFTP2, -1);
  EXPECT_STREQ(s.UpdatePath, "/u.php");
  EXPECT_STREQ(s.AuthKey, "");
  EXPECT_STREQ(s.localImgDir, "d:\\foto\\");
  EXPECT_EQ(s.NrStanowiska, 3);
  EXPECT_STREQ(s.KatalogObrazkow, "d:\\obr\\");
  EXPECT_STREQ(s.KatalogOpisow, "");

  // Every key was read, so nothing was written: "CzyHTTPS" keeps 5.
  EXPECT_EQ(ReadFile("EWIKLO.INI"), main);
  EXPECT_EQ(ReadFile(LocalFile()), "[SklepWWW]\r\nNrStanowiska=3\r\n");
  EXPECT_EQ(ReadFile(ImageFile()), "[Sciezki]\r\nKatalogObrazkow=d:\\obr\\\r\nKatalogOpisow=\r\n");
}

// A number the user typed that the host cannot read keeps its line; the
// default holds for the run. Only a missing key gets its default written.
TEST_F(ShopSettingsTest, AnUnreadableNumberKeepsItsLineAndTheDefaultHoldsForTheRun) {
  struct NumberCase {
    const char* key;
    const char* typed;
    // A pointer to member lets one loop check a different field in each case.
    std::int16_t ShopSettings::*field;
    std::int16_t run_value;
  };
  // 70000 and 99999 exceed 32767, the largest 16-bit signed number. The text x1 has no leading
  // digit to read, unlike the 1x in the test of overlong values, which reads as 1. An empty value
  // is unreadable as a number, although for a text key it would be a valid setting.
  const NumberCase cases[] = {
      {"PortFTP", "abc", &ShopSettings::PortFTP, 21},       {"PortFTP", "70000", &ShopSettings::PortFTP, 21},
      {"PortFTP", "", &ShopSettings::PortFTP, 21},          {"CzyHTTPS", "tak", &ShopSettings::CzyHTTPS, 0},
      {"PasywnyFTP2", "x1", &ShopSettings::PasywnyFTP2, 1}, {"NrStanowiska", "99999", &ShopSettings::NrStanowiska, 0},
  };
  for (const NumberCase& c : cases) {
    const bool local = std::strcmp(c.key, "NrStanowiska") == 0;
    const std::string file = local ? LocalFile() : std::string("EWIKLO.INI");
    const std::string typed = std::string("[SklepWWW]\r\n") + c.key + "=" + c.typed + "\r\n";
    // The typed line comes first and the installation data after it, so the loader has to add the
    // missing keys in the middle of the file and still leave the typed line as it is.
    WriteFile("EWIKLO.INI", local ? std::string(kInstallationData) : typed + kInstallationData);
    // The earlier cases found no local file and so created one with the number 0. It has to be
    // replaced before the load for the typed value to be seen.
    if (local) WriteFile(LocalFile(), typed);
    const ShopSettings s = Load(0);
    EXPECT_EQ(s.*c.field, c.run_value) << c.key << "=" << c.typed;
    EXPECT_EQ(Ini(file, "SklepWWW", c.key), c.typed) << c.key << "=" << c.typed;
    if (local) {
      // The local file has this one key and can be compared whole. The main file cannot, since it
      // gains the defaults of its other keys.
      EXPECT_EQ(ReadFile(LocalFile()), typed);
    }
    // The other keys, missing, got their defaults.
    EXPECT_EQ(Ini("EWIKLO.INI", "SklepWWW", "HostFTP"), "host_ftp") << c.key;
  }
}

TEST_F(ShopSettingsTest, ProfileOneReadsVozIniAndLeavesTheMainFileAlone) {
  // The server name nie.ten would turn up in the settings if profile 1 read this section. The
  // profile still takes its installation data from EWIKLO.INI, so the file is in use even though
  // its shop section is ignored.
  const std::string main = std::string("[Sklep]\r\nPytaj=1\r\n[SklepWWW]\r\nSerwerWWW=nie.ten\r\n") + kInstallationData;
  WriteFile("EWIKLO.INI", main);
  WriteFile("VOZ.INI", "[SklepWWW]\r\nSerwerWWW=voz.example\r\n");
  const ShopSettings s = Load(1);
  EXPECT_STREQ(s.SerwerWWW, "voz.example");
  EXPECT_STREQ(s.UserFTP, "user_ftp");  // no "UserFTP.1" in this installation
  EXPECT_EQ(ReadFile("EWIKLO.INI"), main);
  EXPECT_EQ(Ini("VOZ.INI", "SklepWWW", "HostFTP"), "host_ftp");
  // Present and empty, because the default of DirWWW for profile 1 is the empty text.
  EXPECT_EQ(Ini("VOZ.INI", "SklepWWW", "DirWWW"), "");
  EXPECT_EQ(Ini("VOZ.INI", "Sklep", "Pytaj"), std::nullopt);
}

TEST_F(ShopSettingsTest, AMissingLocalFileIsCreatedWithWorkstationZero) {
  // Confirms the starting point: the fixture creates the local directory but puts nothing in it.
  // This test writes no main file either, so the loader starts without any INI file.
  ASSERT_FALSE(Exists(LocalFile()));
  const ShopSettings s = Load(0);
  EXPECT_EQ(s.NrStanowiska, 0);
  EXPECT_EQ(Ini(LocalFile(), "SklepWWW", "NrStanowiska"), "0");
}

TEST_F(ShopSettingsTest, OverlongValuesAreCutAtTheirFields) {
  // The lengths lie well beyond what the fields keep: 100 characters for SerwerWWW, 60 for
  // HostFTP, 49 for AuthKey and 259 for KatalogObrazkow. The short values between them in the file
  // must come through unchanged.
  const std::string long_text(150, 'h'), huge_text(6000, 'k'), long_path(300, 'p');
  const std::string main = "[SklepWWW]\r\nSerwerWWW=" + long_text + "\r\nDirWWW=katalog/\r\nHostFTP=" + long_text +
                           "\r\nUserFTP=jan\r\nAuthKey=" + huge_text + "\r\nimgDir=/img/\r\nPortFTP=70000\r\n" +
                           "PasywnyFTP=-40000\r\nCzyHTTPS=1x\r\n";
  WriteFile("EWIKLO.INI", main);
  WriteFile(ImageFile(), "[Sciezki]\r\nKatalogObrazkow=" + long_path + "\r\n");

  const ShopSettings s = Load(0);
  EXPECT_EQ(std::string(s.SerwerWWW), long_text.substr(0, 100));
  EXPECT_STREQ(s.DirWWW, "katalog/");
  EXPECT_EQ(std::string(s.HostFTP), long_text.substr(0, 60));
  EXPECT_STREQ(s.UserFTP, "jan");
  EXPECT_EQ(std::string(s.AuthKey), huge_text.substr(0, 49));
  EXPECT_STREQ(s.imgDir, "/img/");
  EXPECT_EQ(std::string(s.KatalogObrazkow), long_path.substr(0, 259));
  EXPECT_STREQ(s.KatalogOpisow, "c:\\opisy\\");
  // A number the host cannot read as 16 bits is a failed read: the default
  // applies for the run, and the line stays as the user typed it.
  EXPECT_EQ(s.PortFTP, 21);
  // -40000 lies below -32768, so it fails at the lower end of the range as 70000 does at the upper
  // end.
  EXPECT_EQ(s.PasywnyFTP, 1);
  EXPECT_EQ(Ini("EWIKLO.INI", "SklepWWW", "PortFTP"), "70000");
  // The host reads the leading digits, as sscanf does.
  EXPECT_EQ(s.CzyHTTPS, 1);
  // The long texts stay in the file as the user wrote them.
  EXPECT_EQ(Ini("EWIKLO.INI", "SklepWWW", "SerwerWWW"), long_text);
}

// A local directory too long for the files' paths: their keys take their
// defaults and nothing is written there.
class LongLocalDirectory : public ShopSettingsTest {
 protected:
  // Moves the test into ever deeper folders until the path of the local directory has the wanted
  // length. A path that is already long enough is left alone.
  void Enter(std::size_t local_length) {
    std::string path = devhost::LocalDirectory();
    std::filesystem::path deep = folder_;
    while (path.size() < local_length) {
      // A step adds at most 200 characters, which keeps a single folder name below the usual limit
      // of 255. From a path of 40 to a target of 270 it takes two steps, first 200 and then 30.
      const std::size_t part = std::min<std::size_t>(200, local_length - path.size());
      // One character of the step goes to the separator, so 30 more characters need a name of 29.
      // The name cannot be empty, so a remaining step of 1 overshoots the target by one.
      deep /= std::string(part > 1 ? part - 1 : 1, 'd');
      // The local directory has to exist at the new depth as well; otherwise a file might be
      // missing for want of its folder and not because of the length of its path.
      std::filesystem::create_directories(deep / devhost::kLocalDirectoryName);
      std::filesystem::current_path(deep);
      path = devhost::LocalDirectory();
    }
  }
};

TEST_F(LongLocalDirectory, TheLocalFileNeedsRoomFor103Characters) {
  // Long enough to rule out the local file but far from the limit of the image file, whose path
  // comes to about 133 characters. That is why the image file is still written below.
  Enter(120);
  WriteFile("EWIKLO.INI", "");
  const ShopSettings s = Load(0);
  EXPECT_EQ(s.NrStanowiska, 0);
  EXPECT_FALSE(Exists(LocalFile()));
  EXPECT_EQ(Ini(ImageFile(), "Sciezki", "KatalogOpisow"), "c:\\opisy\\");
}

TEST_F(LongLocalDirectory, TheImageFileNeedsRoomFor267Characters) {
  // Past both limits, so neither file in the local directory appears. The main file is named
  // without a folder and still gets its defaults.
  Enter(270);
  WriteFile("EWIKLO.INI", "");
  const ShopSettings s = Load(0);
  EXPECT_STREQ(s.KatalogObrazkow, "c:\\obrazki\\");
  EXPECT_FALSE(Exists(ImageFile()));
  EXPECT_FALSE(Exists(LocalFile()));
  EXPECT_EQ(Ini("EWIKLO.INI", "SklepWWW", "HostFTP"), "host_ftp");
}

TEST(ServerSet, ChoosesTheFieldsOfTheSet) {
  // All fields start out empty or zero, so a value taken from the wrong set shows up as a
  // mismatch.
  ShopSettings s{};
  std::strcpy(s.SerwerWWW, "w1");
  std::strcpy(s.SerwerWWW2, "w2");
  std::strcpy(s.SerwerWWW3, "w3");
  std::strcpy(s.HostFTP2, "f2");
  std::strcpy(s.DirFTP3, "d3");
  s.PortFTP = 2121;
  s.PasywnyFTP = 1;
  s.PasywnyFTP2 = 0;
  // Neither 0 nor 1, to show that the flag is passed on as stored.
  s.PasywnyFTP3 = 7;
  EXPECT_STREQ(config::ServerSetOf(s, 1).web_server, "w1");
  EXPECT_EQ(config::ServerSetOf(s, 1).ftp_port, 2121);
  EXPECT_EQ(config::ServerSetOf(s, 1).ftp_passive, 1);
  EXPECT_STREQ(config::ServerSetOf(s, 2).web_server, "w2");
  EXPECT_STREQ(config::ServerSetOf(s, 2).ftp_host, "f2");
  // The port belongs to set 1 alone. Sets 2 and 3 report 0 and not the 2121 stored above.
  EXPECT_EQ(config::ServerSetOf(s, 2).ftp_port, 0);
  EXPECT_EQ(config::ServerSetOf(s, 2).ftp_passive, 0);
  EXPECT_STREQ(config::ServerSetOf(s, 3).ftp_directory, "d3");
  EXPECT_EQ(config::ServerSetOf(s, 3).ftp_port, 0);
  EXPECT_EQ(config::ServerSetOf(s, 3).ftp_passive, 7);
  // A number outside 1 to 3 selects set 1, on either side of the range.
  EXPECT_STREQ(config::ServerSetOf(s, 0).web_server, "w1");
  EXPECT_STREQ(config::ServerSetOf(s, 4).web_server, "w1");
}

}  // namespace

namespace {

// Sets the profile for the whole process instead of passing it to the loader. Teardown resets it
// so that later tests do not run under the last profile chosen here.
class ProcessProfile : public ShopSettingsTest {
 protected:
  void TearDown() override {
    shoplink::frame::ResetInstallationProfileForTesting();
    ShopSettingsTest::TearDown();
  }
};

TEST_F(ProcessProfile, TheLoaderUsesTheInstallationsProfile) {
  WriteFile("VOZ.INI", "[SklepWWW]\r\nSerwerWWW=voz.example\r\n");
  // The two files name different servers, so the server name tells which file was read.
  WriteFile("EWIKLO.INI", "[SklepWWW]\r\nSerwerWWW=ewiklo.example\r\n");
  ShopSettings settings;
  shoplink::frame::SetInstallationProfileForTesting(1);
  config::LoadShopSettings(&settings);
  EXPECT_STREQ(settings.SerwerWWW, "voz.example");
  EXPECT_STREQ(settings.DirWWW, "");
  shoplink::frame::SetInstallationProfileForTesting(4);
  // Loads into the same object again without clearing it. Both fields checked must be replaced,
  // including DirWWW, which the first load left empty.
  config::LoadShopSettings(&settings);
  EXPECT_STREQ(settings.SerwerWWW, "ewiklo.example");
  EXPECT_STREQ(settings.DirWWW, "zencart/tx9/");
}

}  // namespace
