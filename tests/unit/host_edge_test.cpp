// What the host does when one of its own operations fails: no exception ever
// reaches the plug-in (each operation's edge gives its failure result), and
// files that are directories are files the host cannot read or write.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "devhost/core/host_state.h"
#include "frame/host_api.h"
#include "frame/host_types.h"
#include "scratch_installation.h"

namespace {

namespace host = shoplink::host;
namespace fs = std::filesystem;

class HostEdge : public shoplink::testing::ScratchInstallation {
 protected:
  void TearDown() override {
    devhost::Options().throwing_ordinal = 0;
    ScratchInstallation::TearDown();
  }
};

TEST_F(HostEdge, AnOperationThatThrowsGivesItsFailureResultToThePlugin) {
  char text[] = "  tekst  ";
  const struct {
    std::uint16_t ordinal;
    const char* name;
    std::function<bool()> fails_as_documented;
  } cases[] = {
      {52030, "ShowMessage", [] { return host::ShowMessage("x") == 0; }},
      {52028, "MessageBox", [] { return host::MessageBox("Pytanie", "Tak?", 6) == 27; }},  // no
      {41399, "IniValue",
       [] {
         char value[16];
         return host::IniValue("EWIKLO.INI", 1, "Sklep", "Profil", "%s", value) == 1;
       }},
      {52541, "FilePrintf", [] { return host::FilePrintf(nullptr, "%d", 1) == -1; }},
      {40404, "TrimText", [&] { return host::TrimText(text) == text && std::strcmp(text, "  tekst  ") == 0; }},
      {52534, "FileOpen", [] { return host::FileOpen("x.txt", "wt", 0x40, 0, -1, 0, 0, 0, 0) == nullptr; }},
      {51413, "FtpConnect", [] { return host::FtpConnect(nullptr, 1) == 1; }},
      {22219, "GetHostFilePath",
       [] {
         host::HostFileName name{};
         return std::strcmp(host::GetHostFilePath(&name), "") == 0;
       }},
      {21285, "MemAlloc", [] { return host::MemAlloc(1, 16) == nullptr; }},
  };
  for (const auto& c : cases) {
    devhost::Options().throwing_ordinal = c.ordinal;
    const std::size_t faults = devhost::OperationFaults().size();
    bool fails_as_documented = false;
    EXPECT_NO_THROW(fails_as_documented = c.fails_as_documented()) << c.name;
    EXPECT_TRUE(fails_as_documented) << c.name;
    ASSERT_EQ(devhost::OperationFaults().size(), faults + 1) << c.name;
    EXPECT_EQ(
        devhost::OperationFaults().back().rfind(std::string(c.name) + " (" + std::to_string(c.ordinal) + "): ", 0), 0u)
        << devhost::OperationFaults().back();
  }
  // A method (thiscall on the 32-bit host) fails as quietly.
  devhost::Options().throwing_ordinal = 22205;
  host::HostFileName name{};
  EXPECT_NO_THROW(host::InitHostFileName(&name, "x.txt", 1));
  devhost::Options().throwing_ordinal = 0;
  EXPECT_STREQ(host::GetHostFilePath(&name), "") << "nothing was made";
}

// Each file the plug-in reads or writes, made a directory: the host reads
// nothing from it, writes nothing over it and throws nothing.
TEST_F(HostEdge, AFileThatIsADirectoryIsAFileTheHostCannotReadOrWrite) {
  const std::size_t faults = devhost::OperationFaults().size();
  for (const char* ini : {"EWIKLO.INI", "local/sklepObr.ini", "local/EWIKLOLOCAL.INI"}) {
    fs::create_directories(ini);
    char value[16] = "kept";
    EXPECT_EQ(host::IniValue(ini, 1, "SklepWWW", "PortFTP", "%s", value), 1) << ini;
    EXPECT_STREQ(value, "kept");
    EXPECT_EQ(host::IniValue(ini, 2, "SklepWWW", "PortFTP", "%d", 21), 3) << ini;
    EXPECT_TRUE(fs::is_directory(ini)) << ini;
    EXPECT_TRUE(fs::is_empty(ini)) << ini;
  }
  fs::create_directories("raport.txt");
  EXPECT_EQ(host::FileOpen("raport.txt", "rt", 0x40, 0, -1, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(host::FileAppendLine("raport.txt", "obrazki/kubek.jpg\tOK"), -1);
  EXPECT_EQ(host::ViewTextFile("raport.txt"), -1);
  EXPECT_NE(host::CheckFileAccess("raport.txt"), 0);
  EXPECT_EQ(devhost::OperationFaults().size(), faults) << "nothing had to be caught";
}

}  // namespace
