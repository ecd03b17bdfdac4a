/*
 * Fills a ShopSettings from up to three INI files by walking one table of rows, each naming a key,
 * its file, its place in the structure and its default. A value that can be read is taken;
 * otherwise the default is worked out, possibly from the profile tables or the installation data,
 * and for many keys written back to the file. Loading therefore also changes files. ServerSetOf
 * then picks the fields of one server set out of the loaded settings.
 */
#include "config/shop_settings.h"

#include <array>
#include <cstring>
#include <span>

#include "config/ini_access.h"
#include "config/installation_data.h"
#include "config/settings_texts.h"
#include "frame/host_api.h"

namespace shoplink::config {
namespace {

// --- Defaults ------------------------------------------------------------------

// Where a default text comes from: the literal itself, or an item of the
// installation data (for placeholders the literal is then the set's suffix).
enum class Source {
  kLiteral,
  kPlaceholderHost,
  kPlaceholderPassword,
  kPlaceholderKey,
  kProfileFtpUser,
  kProfileAuthKey
};

// The literal's role depends on the source: the whole text for kLiteral, a suffix for the
// placeholder host and password, and unread by ResolveDefault for the other three.
struct DefaultText {
  Source source;
  const char* literal;
};
constexpr DefaultText Text(const char* literal) { return {Source::kLiteral, literal}; }
constexpr DefaultText PlaceholderHost(const char* suffix) { return {Source::kPlaceholderHost, suffix}; }
constexpr DefaultText PlaceholderPassword(const char* suffix) { return {Source::kPlaceholderPassword, suffix}; }
constexpr DefaultText kPlaceholderKey{Source::kPlaceholderKey, ""};
constexpr DefaultText kProfileFtpUser{Source::kProfileFtpUser, ""};
constexpr DefaultText kProfileAuthKey{Source::kProfileAuthKey, ""};

// A row of a profile table: the profiles it names (an empty list is "any
// other", the last row), and their default. 0 is never listed, so the list
// ends at its first 0.
struct ProfileRow {
  // Unlisted places are zero-filled by the aggregate initialisation, which is what ends a shorter
  // list. A list that fills all 16 places needs no 0, as ForProfile also stops at the end of the
  // array.
  std::array<short, 16> profiles;
  DefaultText value;
};
constexpr std::array<short, 16> kAnyOther{};

// An empty text is a real default and not a miss: profile 1 gets "", while profile 6, which no row
// lists, gets "katalog_skryptow/".
constexpr ProfileRow kDirWWWByProfile[] = {
    {{1}, Text("")},
    {{2, 3, 5, 7, 8, 9, 10, 11}, Text("tx9/")},
    {{4}, Text("zencart/tx9/")},
    {{20}, Text("/webservice/")},
    {kAnyOther, Text("katalog_skryptow/")},
};

constexpr ProfileRow kImgDirByProfile[] = {
    {{1, 9, 10, 20}, Text("")},
    {{2, 8}, Text("/images/")},
    {{3}, Text("/autoinstalator/joomla1/images/produkty/")},
    {{4}, Text("zencart/tx9/")},
    {{5}, Text("/public_html/images/produkty/")},
    {{7}, Text("/soteshop/web/media/obrazki/")},
    {{11}, Text("/sklep1/images/")},
    {kAnyOther, Text("katalog_obrazkow/")},
};

constexpr ProfileRow kLocalImgDirByProfile[] = {
    {{3, 7, 8, 13}, Text("c:\\obrazki\\")},
    {kAnyOther, Text(".\\")},
};

// Listed profiles split in two: 4, 9, 11 and 20 have a fixed name here, while 1, 2, 3, 5, 7, 8 and
// 10 take theirs from the installation data. The last row serves the rest.
constexpr ProfileRow kUserFTPByProfile[] = {
    {{4}, Text("zencart")},        {{9, 20}, Text("userFTP")},
    {{11}, Text("wymiana")},       {{1, 2, 3, 5, 7, 8, 10}, kProfileFtpUser},
    {kAnyOther, Text("user_ftp")},
};

constexpr ProfileRow kDirFTPByProfile[] = {
    {{1, 10}, Text("/")},         {{2, 8, 9, 20}, Text("/tx9/")},   {{3}, Text("autoinstalator/joomla1/tx9/")},
    {{4}, Text("/temp/")},        {{5}, Text("/public_html/tx9/")}, {{7}, Text("/soteshop/web/tx9/")},
    {{11}, Text("/sklep1/tx9/")}, {kAnyOther, Text("path_ftp/")},
};

// Listed profiles look for a key of their own first and use the placeholder key only when that is
// missing; the others go to the placeholder key directly.
constexpr ProfileRow kAuthKeyByProfile[] = {
    {{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 14, 20, 25, 48, 69}, kProfileAuthKey},
    {kAnyOther, kPlaceholderKey},
};

// The first matching row wins. With kDirFTPByProfile and profile 9, the row {1, 10} is passed over
// and {2, 8, 9, 20} gives "/tx9/". The rows must not be empty, and the returned reference points
// into the table.
const DefaultText& ForProfile(std::span<const ProfileRow> rows, int profile) {
  for (const ProfileRow& row : rows) {
    // A row whose list starts with 0 matches at once, so a row placed after it would never be
    // reached.
    if (row.profiles[0] == 0) return row.value;
    for (short listed : row.profiles) {
      if (listed == 0) break;
      if (listed == profile) return row.value;
    }
  }
  // Reached only for a table without a kAnyOther row; its last row then serves as the default.
  return rows.back().value;
}

// The default text itself. Installation data the installation does not have:
// a profile's user name falls back to the standard "user_ftp", a profile's key
// to the placeholder key; a missing placeholder is empty.
void ResolveDefault(const DefaultText& value, int profile, std::span<char> field) {
  // Replaces the field's text, cut to leave room for the terminator. The field must have at least
  // one byte, or the size minus one would wrap around.
  auto put = [&field](const char* text) {
    std::size_t length = std::strlen(text);
    if (length >= field.size()) length = field.size() - 1;
    std::memcpy(field.data(), text, length);
    field[length] = '\0';
  };
  // Adds to the text already in the field, cut to the space left: with 7 characters in a 10-byte
  // field, a 3-character suffix is cut to 10 - 1 - 7 = 2.
  auto append = [&field](const char* text) {
    const std::size_t used = std::strlen(field.data());
    std::size_t length = std::strlen(text);
    if (used + length >= field.size()) length = field.size() - 1 - used;
    std::memcpy(field.data() + used, text, length);
    field[used + length] = '\0';
  };
  // ReadInstallationData leaves the field alone when it fails, so it is emptied first; otherwise a
  // missing placeholder would leave the old contents in place.
  put("");
  switch (value.source) {
    case Source::kLiteral:
      put(value.literal);
      break;
    case Source::kPlaceholderHost:
      // The suffix is added only to a host name that was found: "shop" with "2" gives "shop2", but
      // a missing item stays empty and does not become "2".
      if (ReadInstallationData(InstallationItem::kPlaceholderHost, profile, field)) append(value.literal);
      break;
    case Source::kPlaceholderPassword:
      if (ReadInstallationData(InstallationItem::kPlaceholderPassword, profile, field)) append(value.literal);
      break;
    case Source::kPlaceholderKey:
      ReadInstallationData(InstallationItem::kPlaceholderKey, profile, field);
      break;
    case Source::kProfileFtpUser:
      if (!ReadInstallationData(InstallationItem::kProfileFtpUser, profile, field)) put("user_ftp");
      break;
    case Source::kProfileAuthKey:
      // Two steps of fallback: the profile's own key, then the placeholder key. If both are
      // missing, the field keeps the empty text set above.
      if (!ReadInstallationData(InstallationItem::kProfileAuthKey, profile, field)) {
        ReadInstallationData(InstallationItem::kPlaceholderKey, profile, field);
      }
      break;
  }
}

// --- The keys, in the order they are read ------------------------------------

enum class File { kMain, kLocal, kImages };
// kNumber: 16-bit signed; kProtocol: the same, any value but 0 becomes 1.
enum class Kind { kText, kNumber, kProtocol };

// One key of the settings. The offset and size locate the field inside ShopSettings, which lets
// LoadText and LoadNumber serve every row without knowing the member. Of the defaults, LoadText
// uses text_default or by_profile and LoadNumber uses number_default.
struct SettingRow {
  const char* key;
  File file;
  IniModes modes;
  Kind kind;
  std::size_t offset;
  std::size_t size;
  bool write_back;
  DefaultText text_default;
  std::span<const ProfileRow> by_profile;  // when not empty, instead of text_default
  std::int16_t number_default;
};

// Expands to two arguments, the offset and the size, matching the parameter pair of the row
// builders below. For a character array the size is its whole capacity, terminator included.
#define SHOPLINK_FIELD(name) offsetof(ShopSettings, name), sizeof(ShopSettings::name)

constexpr SettingRow TextKey(const char* key, File file, IniModes modes, std::size_t offset, std::size_t size,
                             bool write_back, DefaultText value) {
  return {key, file, modes, Kind::kText, offset, size, write_back, value, {}, 0};
}
// Rows built here belong to the main file and have their default written back. The empty Text only
// fills text_default, which is not looked at while by_profile has rows.
constexpr SettingRow ProfileKey(const char* key, IniModes modes, std::size_t offset, std::size_t size,
                                std::span<const ProfileRow> rows) {
  return {key, File::kMain, modes, Kind::kText, offset, size, true, Text(""), rows, 0};
}
// Number defaults are written back for missing keys. The field must be 16 bits wide, because
// LoadNumber copies two bytes whatever size is given here.
constexpr SettingRow NumberKey(const char* key, File file, IniModes modes, Kind kind, std::size_t offset,
                               std::size_t size, std::int16_t value) {
  return {key, file, modes, kind, offset, size, true, Text(""), {}, value};
}

constexpr bool kWrite = true;
// The script paths use this: a missing key takes its default for the run, and the file gains no
// line for it.
constexpr bool kNoWrite = false;
constexpr File kMain = File::kMain;

// The order of the rows is the order of the host's INI reads and of any lines written back. Each
// key carries its own mode pair, and neighbours can differ: HostFTP uses 8 and 9 while UserFTP
// uses 1 and 2. Both halves of a pair go with the key, so change them together.
const SettingRow kSettingRows[] = {
    // The workstation, from the local file.
    NumberKey("NrStanowiska", File::kLocal, kModes12, Kind::kNumber, SHOPLINK_FIELD(NrStanowiska), 0),
    // Web server and script paths.
    TextKey("SerwerWWW", kMain, kModes12, SHOPLINK_FIELD(SerwerWWW), kWrite, PlaceholderHost("")),
    ProfileKey("DirWWW", kModes12, SHOPLINK_FIELD(DirWWW), kDirWWWByProfile),
    TextKey("CustomersPath", kMain, kModes12, SHOPLINK_FIELD(CustomersPath), kNoWrite, Text("/imp_customers.php")),
    TextKey("DocumentsPath", kMain, kModes12, SHOPLINK_FIELD(DocumentsPath), kNoWrite, Text("/imp_documents.php")),
    TextKey("SynchronizePath", kMain, kModes12, SHOPLINK_FIELD(SynchronizePath), kNoWrite, Text("/import.php")),
    TextKey("SynchronizePath2", kMain, kModes12, SHOPLINK_FIELD(SynchronizePath2), kNoWrite, Text("/import.php")),
    TextKey("SynchronizePath3", kMain, kModes12, SHOPLINK_FIELD(SynchronizePath3), kNoWrite, Text("/import.php")),
    TextKey("UpdatePath", kMain, kModes12, SHOPLINK_FIELD(UpdatePath), kNoWrite, Text("/update.php")),
    TextKey("UpdatePath2", kMain, kModes12, SHOPLINK_FIELD(UpdatePath2), kNoWrite, Text("/update.php")),
    TextKey("UpdatePath3", kMain, kModes12, SHOPLINK_FIELD(UpdatePath3), kNoWrite, Text("/update.php")),
    TextKey("GetOrdersPath", kMain, kModes12, SHOPLINK_FIELD(GetOrdersPath), kNoWrite, Text("/edi_order.php")),
    ProfileKey("imgDir", kModes12, SHOPLINK_FIELD(imgDir), kImgDirByProfile),
    ProfileKey("localImgDir", kModes12, SHOPLINK_FIELD(localImgDir), kLocalImgDirByProfile),
    // Image and description directories, from the image file.
    TextKey("KatalogObrazkow", File::kImages, kModes12, SHOPLINK_FIELD(KatalogObrazkow), kWrite, Text("c:\\obrazki\\")),
    TextKey("KatalogOpisow", File::kImages, kModes12, SHOPLINK_FIELD(KatalogOpisow), kWrite, Text("c:\\opisy\\")),
    NumberKey("CzyHTTPS", kMain, kModes12, Kind::kProtocol, SHOPLINK_FIELD(CzyHTTPS), 0),
    // Server set 1.
    TextKey("HostFTP", kMain, kModes89, SHOPLINK_FIELD(HostFTP), kWrite, Text("host_ftp")),
    ProfileKey("UserFTP", kModes12, SHOPLINK_FIELD(UserFTP), kUserFTPByProfile),
    TextKey("PassFTP", kMain, kModes12, SHOPLINK_FIELD(PassFTP), kWrite, PlaceholderPassword("")),
    ProfileKey("DirFTP", kModes12, SHOPLINK_FIELD(DirFTP), kDirFTPByProfile),
    NumberKey("PasywnyFTP", kMain, kModes12, Kind::kNumber, SHOPLINK_FIELD(PasywnyFTP), 1),
    NumberKey("PortFTP", kMain, kModes12, Kind::kNumber, SHOPLINK_FIELD(PortFTP), 21),
    // Server set 2.
    TextKey("SerwerWWW2", kMain, kModes89, SHOPLINK_FIELD(SerwerWWW2), kWrite, PlaceholderHost("2")),
    TextKey("DirWWW2", kMain, kModes89, SHOPLINK_FIELD(DirWWW2), kWrite, Text("katalog_skryptow2/")),
    TextKey("HostFTP2", kMain, kModes89, SHOPLINK_FIELD(HostFTP2), kWrite, Text("host_ftp2")),
    TextKey("UserFTP2", kMain, kModes89, SHOPLINK_FIELD(UserFTP2), kWrite, Text("user_ftp2")),
    TextKey("PassFTP2", kMain, kModes89, SHOPLINK_FIELD(PassFTP2), kWrite, PlaceholderPassword("2")),
    TextKey("DirFTP2", kMain, kModes89, SHOPLINK_FIELD(DirFTP2), kWrite, Text("path_ftp2/")),
    NumberKey("PasywnyFTP2", kMain, kModes89, Kind::kNumber, SHOPLINK_FIELD(PasywnyFTP2), 1),
    // Server set 3.
    TextKey("SerwerWWW3", kMain, kModes89, SHOPLINK_FIELD(SerwerWWW3), kWrite, PlaceholderHost("3")),
    TextKey("DirWWW3", kMain, kModes89, SHOPLINK_FIELD(DirWWW3), kWrite, Text("katalog_skryptow3/")),
    TextKey("HostFTP3", kMain, kModes89, SHOPLINK_FIELD(HostFTP3), kWrite, Text("host_ftp3")),
    TextKey("UserFTP3", kMain, kModes89, SHOPLINK_FIELD(UserFTP3), kWrite, Text("user_ftp3")),
    TextKey("PassFTP3", kMain, kModes89, SHOPLINK_FIELD(PassFTP3), kWrite, PlaceholderPassword("3")),
    TextKey("DirFTP3", kMain, kModes89, SHOPLINK_FIELD(DirFTP3), kWrite, Text("path_ftp3/")),
    NumberKey("PasywnyFTP3", kMain, kModes89, Kind::kNumber, SHOPLINK_FIELD(PasywnyFTP3), 1),
    // The authentication key.
    ProfileKey("AuthKey", kModes12, SHOPLINK_FIELD(AuthKey), kAuthKeyByProfile),
};

#undef SHOPLINK_FIELD

// --- Files ---------------------------------------------------------------------

// Path capacities, in characters.
constexpr std::size_t kLocalFilePathLength = 103;
constexpr std::size_t kImageFilePathLength = 267;

// The three files of one load. A path that the local directory makes too long
// for its capacity stays empty: its keys are neither read nor written and
// take their defaults.
struct SettingsFiles {
  // Points to a name constant and is not owned; the two other paths are built in place and start
  // out empty.
  const char* main;
  char local[kLocalFilePathLength + 1] = {};
  char images[kImageFilePathLength + 1] = {};

  // Gives null for a path that is empty, either because it was too long or because it has not been
  // made yet. LoadText and LoadNumber take null to mean that the key has no file.
  const char* Of(File file) const {
    switch (file) {
      case File::kMain:
        return main;
      case File::kLocal:
        return local[0] != '\0' ? local : nullptr;
      case File::kImages:
        return images[0] != '\0' ? images : nullptr;
    }
    return nullptr;
  }
};

// Turns a null directory into an empty text, so that the callers can measure and copy it without a
// check of their own.
const char* LocalDirectory() {
  const char* directory = host::GetLocalDirectory();
  return directory != nullptr ? directory : "";
}

// The file name has 15 characters and the possible separator 1, so a directory of up to 87
// characters fits: 87 + 1 + 15 = 103. With 88 the path is left untouched, which for a fresh
// SettingsFiles means empty.
void MakeLocalFilePath(char (&path)[kLocalFilePathLength + 1]) {
  const char* directory = LocalDirectory();
  // AppendFileName may insert one separator.
  if (std::strlen(directory) + 1 + std::strlen(names::kLocalFile) > kLocalFilePathLength) return;
  host::CopyText(path, directory, kLocalFilePathLength);
  host::AppendFileName(path, names::kLocalFile);
  path[kLocalFilePathLength] = '\0';
}

// No separator is counted here, as none is added: the name has 12 characters, so a directory of up
// to 255 fits in 267.
void MakeImageFilePath(char (&path)[kImageFilePathLength + 1]) {
  const char* directory = LocalDirectory();
  if (std::strlen(directory) + std::strlen(names::kImageFile) > kImageFilePathLength) return;
  host::CopyText(path, directory, kImageFilePathLength);
  std::strcat(path, names::kImageFile);
}

// The local file shares the section name of the main file; only the image file has its own.
const char* SectionOf(File file) { return file == File::kImages ? names::kImageSection : names::kShopSection; }

// --- Loading -------------------------------------------------------------------

void LoadText(const SettingRow& row, const char* file, int profile, ShopSettings* settings) {
  // Limits both the read and the default to this one member, so a long text is cut and cannot run
  // into the next.
  std::span<char> field(reinterpret_cast<char*>(settings) + row.offset, row.size);
  const char* section = SectionOf(row.file);
  // Success of the read decides, not the content: a value that was read as empty is kept and gets
  // no default.
  if (file != nullptr && ReadIniText(file, row.modes.read, section, row.key, field)) return;
  ResolveDefault(row.by_profile.empty() ? row.text_default : ForProfile(row.by_profile, profile), profile, field);
  // The text written is the one in the field, so it is already cut to capacity and equals what
  // this run uses. Once stored, a default made from installation data is read back as an ordinary
  // value, and later changes to that data no longer reach it.
  if (file != nullptr && row.write_back) WriteIniText(file, row.modes.write, section, row.key, field.data());
}

// A value the user typed that cannot be read ("abc", 70000) keeps its line:
// the default is used for this run and written back only for a missing key.
void LoadNumber(const SettingRow& row, const char* file, ShopSettings* settings) {
  // Starting from the default covers the case without a file, where neither branch below runs.
  std::int16_t value = row.number_default;
  const char* section = SectionOf(row.file);
  if (file != nullptr && !ReadIniNumber(file, row.modes.read, section, row.key, &value)) {
    value = row.number_default;
    if (row.write_back && !IniKeyPresent(file, row.modes.read, section, row.key)) {
      WriteIniNumber(file, row.modes.write, section, row.key, row.number_default);
    }
  }
  // Done after any write-back and in memory only: a typed 5 or -1 counts as 1 here, while the file
  // keeps what was typed.
  if (row.kind == Kind::kProtocol && value != 0) value = 1;
  // The member is known only by its offset, so its two bytes are copied in without a typed
  // pointer.
  std::memcpy(reinterpret_cast<char*>(settings) + row.offset, &value, sizeof value);
}

}  // namespace

// Loads everything anew for one profile; whatever the structure held before is lost. There is no
// result to check, since a key that cannot be read ends in its default.
void LoadShopSettingsForProfile(int profile, ShopSettings* settings) {
  // Members that no row fills stay zero. Clearing by bytes requires ShopSettings to remain a plain
  // structure without constructors or owning members.
  std::memset(settings, 0, sizeof *settings);
  SettingsFiles files;
  // Profile 1 alone changes the main file; the local and image files have the same names for all
  // profiles.
  files.main = profile == 1 ? names::kMainFileProfile1 : names::kMainFile;
  MakeLocalFilePath(files.local);
  bool images_made = false;
  for (const SettingRow& row : kSettingRows) {
    // The image file's path is made when its keys are reached.
    if (row.file == File::kImages && !images_made) {
      // Must come before files.Of below, which would otherwise return null for the image keys. The
      // flag, and not the path, records the attempt, so a directory that is too long is not tried
      // again for the second key.
      MakeImageFilePath(files.images);
      images_made = true;
    }
    const char* file = files.Of(row.file);
    if (row.kind == Kind::kText)
      LoadText(row, file, profile, settings);
    else
      LoadNumber(row, file, settings);
  }
}

// Any number other than 2 or 3 selects set 1, including 0 and negative values. The initialisers
// are positional, so their order must follow the members of ServerSetFields.
ServerSetFields ServerSetOf(const ShopSettings& s, int server_set) {
  switch (server_set) {
    case 2:
      // Only set 1 has a port setting; sets 2 and 3 pass 0 in its place.
      return {s.SerwerWWW2, s.DirWWW2,  s.UpdatePath2, s.SynchronizePath2, s.HostFTP2,
              s.UserFTP2,   s.PassFTP2, s.DirFTP2,     s.PasywnyFTP2,      0};
    case 3:
      return {s.SerwerWWW3, s.DirWWW3,  s.UpdatePath3, s.SynchronizePath3, s.HostFTP3,
              s.UserFTP3,   s.PassFTP3, s.DirFTP3,     s.PasywnyFTP3,      0};
    default:
      // The cast undoes the signed storage: if the host delivers 50000, the 16-bit field holds
      // -15536, and the cast gives 50000 again.
      return {s.SerwerWWW, s.DirWWW,  s.UpdatePath, s.SynchronizePath, s.HostFTP,
              s.UserFTP,   s.PassFTP, s.DirFTP,     s.PasywnyFTP,      static_cast<std::uint16_t>(s.PortFTP)};
  }
}

}  // namespace shoplink::config
