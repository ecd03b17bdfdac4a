// Test support for the end-to-end tests of the menu actions: the devhost
// command runs a menu item of the real plug-in module on a demo installation
// that points at the reference shop. The helpers read what the user saw (the
// transcript, as short lines), the documents written (with expat, against
// their schemas) and what the shop holds.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catalog/record/product_record.h"
#include "devhost/core/store/store.h"
#include "json_value.h"
#include "reference_shop.h"
#include "xml_document.h"

extern char** environ;

namespace shoplink::e2e {

namespace fs = std::filesystem;
using shoplink::testing::ParseXml;
using shoplink::testing::XmlElement;

inline constexpr const char* kPassword = "tajne-haslo-ftp";
inline constexpr const char* kAuthKey = "klucz0123456789";

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Runs the program with `input` on its standard input; standard output and
// error are returned together.
inline CommandResult RunWithInput(const std::vector<std::string>& arguments, const fs::path& input) {
  CommandResult result;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  char buffer[4096];
  ssize_t count;
  while ((count = read(pipe_ends[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, count);
  close(pipe_ends[0]);
  if (!started) return result;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// One user-interface call of the transcript.
struct UiCall {
  std::string kind;
  std::string title;
  std::string text;
  int style = 0;
  std::string answer;
  long number = 0;
};

// The calls the export action made: after the menu was drawn, before the
// host noted the action's end.
inline std::vector<UiCall> ActionCalls(const fs::path& transcript) {
  std::vector<UiCall> calls;
  std::ifstream in(transcript);
  std::string line;
  bool in_action = false;
  while (std::getline(in, line)) {
    e2e::JsonValue value;
    EXPECT_TRUE(e2e::ParseJson(line, &value)) << line;
    UiCall call{value["kind"].text,         value["title"].text,  value["text"].text,
                int(value["style"].number), value["answer"].text, long(value["number"].number)};
    if (call.kind == "menu") {
      if (in_action) break;
      in_action = true;
      continue;
    }
    if (call.kind == "menu-action") break;
    if (in_action) calls.push_back(call);
  }
  return calls;
}

// The calls as short lines: "open Title: text", "pause 200", "close",
// "question Title: text", "message: text", "box Title: text", "view name".
inline std::vector<std::string> Outline(const std::vector<UiCall>& calls) {
  std::vector<std::string> lines;
  for (const UiCall& c : calls) {
    if (c.kind == "status") {
      lines.push_back("open " + c.title + ": " + c.text);
    } else if (c.kind == "pause") {
      lines.push_back("pause " + std::to_string(c.number));
    } else if (c.kind == "close-status") {
      lines.push_back("close");
    } else if (c.kind == "question") {
      lines.push_back("question " + c.title + ": " + c.text);
    } else if (c.kind == "message") {
      lines.push_back("message: " + c.text);
    } else if (c.kind == "message-box") {
      lines.push_back("box " + c.title + ": " + c.text);
    } else if (c.kind == "view-file") {
      lines.push_back("view " + c.title);
    } else {
      lines.push_back(c.kind + " " + c.title + ": " + c.text);
    }
  }
  return lines;
}

inline bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every status box opened is closed again, never more than were opened.
inline void ExpectBoxesClosed(const std::vector<UiCall>& calls) {
  int open = 0;
  for (const UiCall& c : calls) {
    if (c.kind == "status") ++open;
    if (c.kind == "close-status") {
      --open;
      ASSERT_GE(open, 0) << "a box was closed that was not open";
    }
  }
  EXPECT_EQ(open, 0) << "a status box was left open";
}

using WarehouseRuns = std::vector<std::pair<int, bool>>;  // warehouse, with products without stock

// The identifiers of the products the store says a product section takes from
// the warehouses, in the order given: every product with a number and without
// the "web" flag, and with stock above zero unless the warehouse's products
// without stock go too.
inline std::vector<std::string> ExpectedProducts(const fs::path& root, const WarehouseRuns& runs) {
  std::string error;
  std::unique_ptr<devhost::store::Store> store = devhost::store::Store::Load((root / "store").string(), &error);
  EXPECT_TRUE(store) << error;
  std::vector<std::string> ids;
  if (!store || store->table(49) == nullptr) return ids;
  for (const auto& [warehouse, without_stock] : runs) {
    for (const devhost::store::StoredRecord& record : store->table(49)->records) {
      if (record.sub_number != warehouse) continue;
      std::vector<unsigned char> bytes(record.size());
      record.CopyTo(bytes.data());
      shoplink::catalog::ProductRecord product(bytes.data());
      if (product.number() == 0 || (product.flags() & shoplink::catalog::kFlagWeb) != 0) continue;
      if (!without_stock && product.stock() <= 0) continue;
      char id[16];
      std::snprintf(id, sizeof id, "%02d%05u", warehouse, unsigned{product.number()});
      ids.push_back(id);
    }
  }
  return ids;
}

inline std::vector<std::string> Sorted(std::vector<std::string> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// A document as the shop's parser reads it; fails the test when it is not
// well-formed UTF-8 XML or does not fit its schema.
inline XmlElement ParseDocument(const fs::path& path) {
  XmlElement root;
  std::string error;
  const std::string document = ReadFile(path);
  EXPECT_FALSE(document.empty()) << path;
  EXPECT_TRUE(ParseXml(document, &root, &error)) << path << ": " << error;
  EXPECT_TRUE(shoplink::testing::FitsItsSchema(document, path.filename().string(), &error)) << path << ": " << error;
  EXPECT_EQ(root.name, "katalog");
  return root;
}

// One installation made from the demo store and one reference shop per test;
// the menu run by the devhost command with the keys given.
class MenuEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    static int tests = 0;
    folder_ = fs::temp_directory_path() / ("slx" + std::to_string(getpid()) + "_" + std::to_string(++tests));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    root_ = folder_ / "inst";
    ASSERT_EQ(RunCommand({DEVHOST_PATH, "create-demo", root_.string()}).exit_code, 0);
    shop_ = StartShop(folder_ / "shop");
    ASSERT_TRUE(shop_) << "the reference shop did not start";
  }
  void TearDown() override {
    shop_.reset();
    second_shop_.reset();
    fs::remove_all(folder_);
  }

  // The shop on an FTP port below 32768: PortFTP is a 16-bit signed setting.
  static std::unique_ptr<ReferenceShop> StartShop(const fs::path& data, std::vector<std::string> extra = {}) {
    ShopOptions options;
    options.password = kPassword;
    options.auth_key = kAuthKey;
    std::random_device random;
    for (int attempt = 0; attempt < 20; ++attempt) {
      options.extra = extra;
      options.extra.insert(options.extra.end(), {"--ftp-port", std::to_string(20000 + random() % 12000)});
      auto shop = std::make_unique<ReferenceShop>(data, options);
      if (shop->ok()) return shop;
    }
    return nullptr;
  }
  // A new shop with nothing in it.
  bool RestartShopEmpty() {
    shop_.reset();
    fs::remove_all(folder_ / "shop");
    shop_ = StartShop(folder_ / "shop");
    return shop_ != nullptr;
  }
  void RestartShop(std::vector<std::string> extra) {
    shop_.reset();
    shop_ = StartShop(folder_ / "shop", std::move(extra));
    ASSERT_TRUE(shop_);
  }

  // Points the installation at the shop (server sets 1 and 2 both, set 2
  // through the host's standard FTP port) with installation profile
  // `profile`; `changes` replace or add keys of section SklepWWW.
  void Configure(int profile, const std::vector<std::pair<std::string, std::string>>& changes = {}) {
    const std::string http = "127.0.0.1:" + std::to_string(shop_->http_port);
    std::vector<std::pair<std::string, std::string>> keys = {
        {"SerwerWWW", http},
        {"DirWWW", "katalog_skryptow/"},
        {"CzyHTTPS", "0"},
        {"HostFTP", "127.0.0.1"},
        {"PortFTP", std::to_string(shop_->ftp_port)},
        {"PasywnyFTP", "1"},
        {"UserFTP", "user_ftp"},
        {"PassFTP", kPassword},
        {"DirFTP", "path_ftp/"},
        {"AuthKey", kAuthKey},
        {"imgDir", "katalog_obrazkow/"},
        {"SerwerWWW2", http},
        {"DirWWW2", "katalog_skryptow/"},
        {"HostFTP2", "127.0.0.1"},
        {"UserFTP2", "user_ftp"},
        {"PassFTP2", kPassword},
        {"DirFTP2", "path_ftp/"},
        {"PasywnyFTP2", "1"},
    };
    for (const auto& [key, value] : changes) {
      auto found = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
      if (found != keys.end()) {
        found->second = value;
      } else {
        keys.emplace_back(key, value);
      }
    }
    std::string section = "[SklepWWW]\r\n";
    for (const auto& [key, value] : keys) section += key + "=" + value + "\r\n";
    std::string main = ReadFile(root_ / "EWIKLO.INI");
    const std::string profile_line = "Profil=0\r\n";
    ASSERT_NE(main.find(profile_line), std::string::npos) << main;
    main.replace(main.find(profile_line), profile_line.size(), "Profil=" + std::to_string(profile) + "\r\nPytaj=1\r\n");
    // Profile 1 keeps its shop settings in "VOZ.INI".
    if (profile == 1) {
      WriteFile(root_ / "VOZ.INI", section);
    } else {
      main += section;
    }
    WriteFile(root_ / "EWIKLO.INI", main);
  }

  // Runs the menu's hot key `key` and returns the action's user-interface
  // calls; fails the test when the run failed or a status box stayed open.
  std::vector<UiCall> RunMenu(const std::string& key, std::vector<std::string> options = {},
                              int ftp_standard_port = 0) {
    const CommandResult run = RunMenuCommand(key, std::move(options), ftp_standard_port);
    EXPECT_EQ(run.exit_code, 0) << output_;
    std::vector<UiCall> calls = ActionCalls(folder_ / "transcript.jsonl");
    ExpectBoxesClosed(calls);
    return calls;
  }

  // Runs the menu's hot key `key`; the transcript is left in
  // folder_/transcript.jsonl, the output in output_. Checks only that no
  // password was shown.
  CommandResult RunMenuCommand(const std::string& key, std::vector<std::string> options = {},
                               int ftp_standard_port = 0) {
    const fs::path transcript = folder_ / "transcript.jsonl";
    const fs::path input = folder_ / "keys.txt";
    fs::remove(transcript);
    WriteFile(input, key + "\nq\n");
    std::vector<std::string> arguments = {DEVHOST_PATH,
                                          "--root",
                                          root_.string(),
                                          "--transcript",
                                          transcript.string(),
                                          "--pause-scale",
                                          "0",
                                          "--ftp-standard-port",
                                          std::to_string(ftp_standard_port != 0 ? ftp_standard_port : shop_->ftp_port)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("menu");
    arguments.insert(arguments.begin(), launcher_.begin(), launcher_.end());
    CommandResult run = RunWithInput(arguments, input);
    output_ = run.output;
    EXPECT_EQ(output_.find(kPassword), std::string::npos) << "the password was shown";
    EXPECT_EQ(ReadFile(transcript).find(kPassword), std::string::npos) << "the password is in the transcript";
    return run;
  }

  static JsonValue Holds(const ReferenceShop& shop) {
    JsonValue shown;
    EXPECT_TRUE(ParseJson(shop.Show(), &shown));
    return shown;
  }
  static std::size_t Count(const ReferenceShop& shop, const std::string& table) {
    return Holds(shop)[table].items.size();
  }

  fs::path folder_;
  fs::path root_;
  std::unique_ptr<ReferenceShop> shop_;
  std::unique_ptr<ReferenceShop> second_shop_;
  std::string output_;
  // Runs devhost through this program and its arguments when not empty.
  std::vector<std::string> launcher_;
};

}  // namespace shoplink::e2e
