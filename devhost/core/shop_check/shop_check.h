// The connection check of an installation: every configured server set's FTP
// account, directories and scripts tried the way the plug-in uses them, each
// result with the setting to look at when it failed.
//
// The settings are read from the installation's INI files with the keys the
// plug-in reads (docs/settings.md); nothing is written back, and a key that is
// missing is reported, not filled in. Nothing the check does changes the
// shop: the test file it uploads is removed again, and the scripts are called
// with "sprawdzenie=1", which a shop answers without doing anything. No
// password or key is ever part of a result.
#pragma once

#include <string>
#include <vector>

namespace devhost {

struct ShopCheckResult {
  int server_set = 1;
  std::string check;  // what was tried, e.g. "FTP login (passive)"
  bool passed = false;
  std::string detail;  // what happened: the shop's answer or the failure's reason
  std::string hint;    // when failed: the setting to look at
};

// Checks server set `only_set` (1 to 3), or every configured set when it is
// 0, of the installation whose folder is the working directory. Set 1 is
// always configured; sets 2 and 3 when their web server or FTP host is set.
std::vector<ShopCheckResult> CheckShop(int only_set);

}  // namespace devhost
