/*
 * Tries an installation's shop connection one server set at a time and turns the attempts into
 * results with hints. CheckShop reads the settings once with ReadInstallation, picks the sets and
 * hands them to a Checker, which gathers the results in the order of the attempts. For a set the
 * FTP account comes first, then the scripts over HTTP. A failed login ends the FTP part of its
 * set, but the scripts are still tried, as they do not need it. The FTP calls name no connection,
 * so their order matters: open, enter a directory, upload, close.
 */
#include "devhost/core/shop_check/shop_check.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "devhost/core/ini_file.h"
#include "devhost/core/installation.h"
#include "devhost/core/network/network.h"

namespace devhost {
namespace {

constexpr const char* kSection = "SklepWWW";
// Working files of the check in the installation folder, removed afterwards.
constexpr const char* kCheckFile = "shoplink-sprawdzenie.txt";
constexpr const char* kAnswerFile = "sprawdzenie.txt";
// A script call of the plug-in may take this long; so may the check's.
constexpr long kScriptTimeLimitMs = 120000;

// Where a setting lives, as a hint names it.
struct Place {
  std::string file;  // "EWIKLO.INI", or "VOZ.INI" for the installation that keeps them there
  // Builds the part of a hint that says where to look: "`HostFTP2`" becomes "`HostFTP2` in
  // EWIKLO.INI, section SklepWWW".
  std::string Of(const std::string& keys) const { return keys + " in " + file + ", section " + kSection; }
};

// The settings of one server set, read as the plug-in reads them.
struct ServerSet {
  int number = 1;
  std::string suffix;  // "", "2", "3"
  // An optional without a value makes Present report the key as missing; an empty text inside it
  // passes as set.
  std::optional<std::string> web_server, script_directory, synchronize_path, update_path;
  std::optional<std::string> ftp_host, ftp_user, ftp_password, ftp_directory;
  bool passive = true;
  std::uint16_t port = 0;
};

// What all three sets share, such as the key, the image directory and the protocol, is kept once
// here; the rest is in `sets`, where index 0 is set 1.
struct Installation {
  Place place;
  std::string path;  // the settings file
  std::optional<std::string> auth_key, image_directory, orders_path;
  bool https = false;
  int workstation = 0;
  ServerSet sets[3];
};

std::optional<std::string> Text(const Installation& installation, const std::string& key) {
  return ReadIniValue(installation.path, kSection, key);
}

// A 16-bit number as the host reads it; `fallback` when missing or unreadable.
int Number(const std::string& path, const std::string& section, const std::string& key, int fallback) {
  std::optional<std::string> value = ReadIniValue(path, section, key);
  // A key without text is treated like a missing key, so both give the default.
  if (!value || value->empty()) return fallback;
  char* end = nullptr;
  long number = std::strtol(value->c_str(), &end, 10);
  // Text that does not start with a number and a number outside 16 bits give the fallback: with 21
  // as the fallback, "abc" and "40000" both give 21. Text after the digits is ignored, so "990 x"
  // gives 990.
  if (end == value->c_str() || number < -32768 || number > 32767) return fallback;
  return static_cast<int>(number);
}

std::string Named(const std::string& key, const std::string& suffix) { return "`" + key + suffix + "`"; }

// Reads everything up front, so that the checks work on one unchanging set of values. `place` has
// to be settled first, because each later read of the main settings goes through `path`.
Installation ReadInstallation() {
  Installation installation;
  // The profile is always looked up in EWIKLO.INI, even when its value 1 then moves the other
  // settings to VOZ.INI.
  const int profile = Number("EWIKLO.INI", "Sklep", "Profil", 0);
  installation.place.file = profile == 1 ? "VOZ.INI" : "EWIKLO.INI";
  installation.path = installation.place.file;
  installation.auth_key = Text(installation, "AuthKey");
  installation.image_directory = Text(installation, "imgDir");
  installation.orders_path = Text(installation, "GetOrdersPath");
  installation.https = Number(installation.path, kSection, "CzyHTTPS", 0) != 0;
  // The workstation number comes from the local directory's own file, whatever the profile; 0
  // means none, and ScriptUrl then leaves it out.
  installation.workstation = Number(std::string(kLocalDirectoryName) + "/EWIKLOLOCAL.INI", kSection, "NrStanowiska", 0);
  for (int i = 0; i < 3; ++i) {
    ServerSet& set = installation.sets[i];
    set.number = i + 1;
    // Set 1 uses the bare key and the others append their number: "HostFTP", "HostFTP2",
    // "HostFTP3".
    set.suffix = i == 0 ? "" : std::to_string(i + 1);
    set.web_server = Text(installation, "SerwerWWW" + set.suffix);
    set.script_directory = Text(installation, "DirWWW" + set.suffix);
    set.synchronize_path = Text(installation, "SynchronizePath" + set.suffix);
    set.update_path = Text(installation, "UpdatePath" + set.suffix);
    set.ftp_host = Text(installation, "HostFTP" + set.suffix);
    set.ftp_user = Text(installation, "UserFTP" + set.suffix);
    set.ftp_password = Text(installation, "PassFTP" + set.suffix);
    set.ftp_directory = Text(installation, "DirFTP" + set.suffix);
    // Passive unless the key holds 0, since a missing or unreadable value falls back to 1.
    set.passive = Number(installation.path, kSection, "PasywnyFTP" + set.suffix, 1) != 0;
    // Only set 1 has a port of its own; the others use the standard one.
    if (i == 0) set.port = static_cast<std::uint16_t>(Number(installation.path, kSection, "PortFTP", 21));
  }
  return installation;
}

bool Configured(const ServerSet& set) { return set.number == 1 || set.web_server || set.ftp_host; }

bool Mentions(const std::string& text, const char* words) { return text.find(words) != std::string::npos; }

// What to look at when the FTP login failed.
std::string LoginHint(const Place& place, const ServerSet& set, const std::string& reason) {
  // The reason is matched by its wording, and the first match wins. A change to the texts of the
  // network functions therefore has to be followed here, or the hint falls through to the general
  // one at the end.
  const std::string& s = set.suffix;
  if (Mentions(reason, "refused the login") || Mentions(reason, "530")) {
    return "the login was refused: check " + place.Of(Named("UserFTP", s) + " and " + Named("PassFTP", s));
  }
  if (Mentions(reason, "unknown host") || Mentions(reason, "not a host name")) {
    return "check " + place.Of(Named("HostFTP", s));
  }
  if (Mentions(reason, "control character")) {
    return "a name holds a control character: check " + place.Of(Named("UserFTP", s) + " and " + Named("PassFTP", s));
  }
  if (Mentions(reason, "data connection")) {
    return "the data connection failed: check " + place.Of(Named("PasywnyFTP", s)) +
           " (1 passive, 0 active) and the firewall";
  }
  const std::string port = set.number == 1 ? Named("PortFTP", "") : "the standard port 21 (sets 2 and 3)";
  return "no connection: check " + place.Of(Named("HostFTP", s)) + " and " + port;
}

// What to look at when a script call failed on the way.
std::string TransportHint(const Place& place, const ServerSet& set, const std::string& path_keys,
                          const std::string& reason) {
  const std::string& s = set.suffix;
  // The order counts: "HTTP status 404" also contains "HTTP status", so the narrower text is
  // tested before the wider one.
  if (Mentions(reason, "certificate")) {
    return "the server's certificate is not trusted: check " + place.Of("`CzyHTTPS`") +
           ", or trust the shop's CA (devhost --ca-file on Linux, the certificate store on Windows)";
  }
  if (Mentions(reason, "HTTP status 404")) return "no such script: check " + place.Of(path_keys);
  if (Mentions(reason, "HTTP status")) return "the script failed on the server: see the shop's error log";
  // Reached when the reason names neither a certificate nor a status. `CzyHTTPS` is mentioned
  // because it decides the protocol of the call.
  return "no connection to the web server: check " + place.Of(Named("SerwerWWW", s) + " and `CzyHTTPS`");
}

// Runs the checks for the sets it is given and collects what they found. It owns a copy of the
// settings, while the sets are passed in by reference for the time of a call.
class Checker {
 public:
  explicit Checker(Installation installation) : installation_(std::move(installation)) {}

  void CheckSet(const ServerSet& set) {
    CheckFtp(set);
    for (const Script& script : ScriptsOf(set)) CheckScript(set, script);
  }

  // Moves the results out, so it is meant to be called once, after the last CheckSet.
  std::vector<ShopCheckResult> TakeResults() { return std::move(results_); }

 private:
  struct Script {
    std::string path;
    std::string keys;  // the settings that make the address, for the hint
  };

  // Drops the hint of a passed check, which lets callers build the hint before they know the
  // outcome.
  void Add(const ServerSet& set, std::string check, bool passed, std::string detail, std::string hint = {}) {
    results_.push_back({set.number, std::move(check), passed, std::move(detail), passed ? std::string() : hint});
  }

  // False (and a result saying so) when a setting the check needs is missing.
  bool Present(const ServerSet& set, const std::string& check, const std::optional<std::string>& value,
               const std::string& key) {
    // A setting that is there adds no result of its own; the check that uses it reports instead.
    if (value) return true;
    Add(set, check, false, key + " is not set",
        "set " + installation_.place.Of(key) + " (the plug-in writes its default on its first run)");
    return false;
  }

  void CheckFtp(const ServerSet& set) {
    const std::string& s = set.suffix;
    const std::string login = std::string("FTP login (") + (set.passive ? "passive" : "active") + ")";
    // The || stops at the first missing key, so an incomplete account gives one result, not three.
    if (!Present(set, login, set.ftp_host, Named("HostFTP", s)) ||
        !Present(set, login, set.ftp_user, Named("UserFTP", s)) ||
        !Present(set, login, set.ftp_password, Named("PassFTP", s))) {
      return;
    }
    network::FtpAccount account;
    account.host = *set.ftp_host;
    account.port = set.port;
    account.user = *set.ftp_user;
    account.password = *set.ftp_password;
    account.passive = set.passive;
    network::Outcome opened = network::FtpOpen(account);
    Add(set, login, opened.ok, opened.ok ? network::DescribeAccount(account) : opened.reason,
        LoginHint(installation_.place, set, opened.reason));
    // Nothing below can work without a session. Past this point no check returns early, so an
    // opened session reaches FtpClose.
    if (!opened.ok) return;
    if (Present(set, "document directory", set.ftp_directory, Named("DirFTP", s))) {
      network::Outcome entered = network::FtpEnterDirectory(*set.ftp_directory);
      Add(set, "document directory", entered.ok, entered.ok ? "\"" + *set.ftp_directory + "\"" : entered.reason,
          "check " + installation_.place.Of(Named("DirFTP", s)));
      // The test file is sent under a bare name, so it lands in the directory just entered; the
      // upload has to come before the image directory is entered.
      if (entered.ok) CheckWriting(set);
    }
    // Tried even when the document directory failed, so that one run shows both faults of the
    // settings.
    if (Present(set, "image directory", installation_.image_directory, "`imgDir`")) {
      network::Outcome entered = network::FtpEnterDirectory(*installation_.image_directory);
      Add(set, "image directory", entered.ok,
          entered.ok ? "\"" + *installation_.image_directory + "\"" : entered.reason,
          "check " + installation_.place.Of("`imgDir`"));
    }
    network::FtpClose();
  }

  // A small file sent into the document directory and removed again.
  void CheckWriting(const ServerSet& set) {
    const std::filesystem::path local = kCheckFile;
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete on disk before the upload reads it. Binary mode keeps the line end the same on
    // Windows.
    std::ofstream(local, std::ios::binary) << "shoplink connection check\n";
    network::Outcome sent = network::FtpUpload(local.string(), kCheckFile);
    // The local copy goes whether or not the upload worked, before the outcome is looked at.
    std::filesystem::remove(local);
    const std::string rights = "the account cannot write into " + installation_.place.Of(Named("DirFTP", set.suffix)) +
                               ": check its rights on the FTP server";
    Add(set, "upload of a test file", sent.ok, sent.ok ? kCheckFile : sent.reason, rights);
    if (!sent.ok) return;
    network::Outcome removed = network::FtpRemove(kCheckFile);
    Add(set, "removal of the test file", removed.ok, removed.ok ? kCheckFile : removed.reason,
        "remove " + std::string(kCheckFile) + " by hand; the account cannot delete files");
  }

  // Lists two scripts for sets 2 and 3 and six for set 1, which alone has the orders script and
  // the fixed ones.
  std::vector<Script> ScriptsOf(const ServerSet& set) const {
    const std::string& s = set.suffix;
    // The fallback stands in for a missing key only; a key with an empty text stays empty and
    // leaves just the script directory in the address.
    auto configured = [&](const std::optional<std::string>& value, const char* fallback) {
      return value ? *value : std::string(fallback);
    };
    const std::string directory = Named("DirWWW", s);
    std::vector<Script> scripts = {
        {configured(set.synchronize_path, "/import.php"), directory + " and " + Named("SynchronizePath", s)},
        {configured(set.update_path, "/update.php"), directory + " and " + Named("UpdatePath", s)},
    };
    if (set.number == 1) {
      scripts.push_back({configured(installation_.orders_path, "/edi_order.php"), directory + " and `GetOrdersPath`"});
      for (const char* fixed : {"/change_status.php", "/add_product.php", "/add_kontrah.php"}) {
        // These paths have no setting of their own, so the hint can point only to the directory.
        scripts.push_back({fixed, directory});
      }
    }
    return scripts;
  }

  // The address the plug-in would call, with the check's own parameter.
  std::string ScriptUrl(const ServerSet& set, const std::string& path) const {
    // Reads both optionals without a test; CheckScript has made sure that they hold values.
    std::string url = *set.web_server + "/" + *set.script_directory + path;
    // A configured path may already carry parameters: "/import.php" is followed by "?",
    // "/import.php?lang=pl" by "&".
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += installation_.auth_key && !installation_.auth_key->empty() ? "authKey=" + *installation_.auth_key
                                                                      : std::string("noAuthKey=1");
    if (installation_.workstation > 0) url += "&s=" + std::to_string(installation_.workstation);
    url += "&sprawdzenie=1";
    // The encoding covers the address without its protocol, which is put in front afterwards.
    return (installation_.https ? "https://" : "http://") + network::EncodeUnsafeUrlBytes(url);
  }

  void CheckScript(const ServerSet& set, const Script& script) {
    const std::string check = std::string("script ") + script.path + (installation_.https ? " (HTTPS)" : " (HTTP)");
    // Checked before the call because ScriptUrl needs the first two. An `AuthKey` that is there
    // but empty passes and is sent as "noAuthKey=1".
    if (!Present(set, check, set.web_server, Named("SerwerWWW", set.suffix)) ||
        !Present(set, check, set.script_directory, Named("DirWWW", set.suffix)) ||
        !Present(set, check, installation_.auth_key, "`AuthKey`")) {
      return;
    }
    const std::filesystem::path answer_file = kAnswerFile;
    network::Outcome fetched =
        network::HttpFetch(ScriptUrl(set, script.path), answer_file.string(), kScriptTimeLimitMs);
    // The transport failed, so there is no answer to judge and the reason chooses the hint.
    if (!fetched.ok) {
      Add(set, check, false, fetched.reason, TransportHint(installation_.place, set, script.keys, fetched.reason));
      return;
    }
    // Only the first line decides. The inner block closes the stream before the file is removed,
    // since Windows refuses to delete a file that is open this way.
    std::string line;
    {
      std::ifstream answer(answer_file, std::ios::binary);
      std::getline(answer, line);
    }
    std::filesystem::remove(answer_file);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Keeps a whole web page on one line out of the result: 5000 bytes become 200 and three dots.
    if (line.size() > 200) line = line.substr(0, 200) + "...";
    // rfind with position 0 tests the beginning only, so an "OK" further along the line does not
    // count as success.
    if (line.rfind("OK", 0) == 0) {
      Add(set, check, true, line);
    } else if (line.rfind("ERR", 0) == 0) {
      Add(set, check, false, line, "the shop refused the call: check " + installation_.place.Of("`AuthKey`"));
    } else {
      // Something answered, but neither as "OK" nor as "ERR", which points to the address and not
      // to the key.
      Add(set, check, false, line.empty() ? "an empty answer" : "not a shop's answer: " + line,
          "the address answers, but not as the shop's script: check " + installation_.place.Of(script.keys));
    }
  }

  Installation installation_;
  std::vector<ShopCheckResult> results_;
};

}  // namespace

std::vector<ShopCheckResult> CheckShop(int only_set) {
  Installation installation = ReadInstallation();
  // Copies of the sets, because the installation they come from is moved into the checker below.
  std::vector<ServerSet> sets;
  for (const ServerSet& set : installation.sets) {
    // A set asked for by number is checked even when it is not configured, and its missing keys
    // then show up as failed results. A number outside 0 to 3 matches no set and gives an empty
    // list.
    if (only_set == 0 ? Configured(set) : set.number == only_set) sets.push_back(set);
  }
  Checker checker(std::move(installation));
  for (const ServerSet& set : sets) checker.CheckSet(set);
  return checker.TakeResults();
}

}  // namespace devhost
