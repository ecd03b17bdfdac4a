// The host's files, file holders, file names and directories, called as the
// plug-in calls them, inside a scratch installation folder.
#include "devhost/core/host_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "devhost/core/installation.h"
#include "frame/host_api.h"

namespace {

namespace fs = std::filesystem;
namespace host = shoplink::host;

// Enters a fresh folder for the test, as devhost enters an installation.
class HostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old directory has to be read before the change below, since TearDown returns to it.
    previous_ = fs::current_path();
    // The process id and the test's name keep tests that run at the same time in separate
    // processes out of each other's folders.
    folder_ = fs::temp_directory_path() / ("host_files_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    // Tests compare with this count, not with zero, so files already open before the test do not
    // matter.
    open_files_ = devhost::OpenHostFileCount();
  }
  void TearDown() override {
    EXPECT_EQ(devhost::OpenHostFileCount(), open_files_) << "a file was left open";
    // The working directory is left before it is removed; otherwise the next test's current_path()
    // would fail on a folder that no longer exists.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  static void Write(const std::string& name, const std::string& content) {
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before the host opens the file.
    std::ofstream(name, std::ios::binary) << content;
  }
  // A missing file reads as an empty string, the same as an empty file; tests that care about the
  // difference check for existence.
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static host::HostFile* Open(const char* path, const char* mode) {
    return host::FileOpen(path, mode, 0x40, 0, -1, 0, 0, 0, 0);
  }

  fs::path previous_;
  fs::path folder_;
  std::size_t open_files_ = 0;
};

TEST_F(HostFiles, WrittenTextReadsBackLineByLineAndTheBufferSurvivesTheEnd) {
  host::HostFile* file = Open("data.xml", "wt");
  ASSERT_NE(file, nullptr);
  EXPECT_GE(host::FilePuts("<katalog>\n", file), 0);
  // The result is the number of characters written: "rabat" 5, a space, "15", "%" and the line end
  // make 10.
  EXPECT_EQ(host::FilePrintf(file, "%s %d%%\n", "rabat", 15), 10);
  EXPECT_EQ(host::FileClose(file), 0);
  EXPECT_EQ(Read("data.xml"), "<katalog>\nrabat 15%\n");

  file = Open("data.xml", "rt");
  ASSERT_NE(file, nullptr);
  char line[64];
  ASSERT_NE(host::FileGets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "<katalog>\n");
  ASSERT_NE(host::FileGets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "rabat 15%\n");
  EXPECT_EQ(host::FileGets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "rabat 15%\n") << "the end of the file changed the buffer";
  host::FileClose(file);

  EXPECT_EQ(Open("missing.txt", "rt"), nullptr);
}

#if !defined(_WIN32)
// Opening for writing starts the file empty. A plain file is replaced by a
// new one (cheaper than truncating it on ext4), which must keep its
// permissions; a file with a second name, or reached through a link, is
// written in place so that every name sees the new content.
TEST_F(HostFiles, WritingStartsTheFileAfreshAndKeepsItsNamesAndPermissions) {
  struct Case {
    const char* what;
    const char* linked;  // a second name made before the open, or null
    bool symbolic;
  };
  const Case cases[] = {
      {"a plain file", nullptr, false},
      {"a file with a second name", "second.xml", false},
      {"a file reached through a link", "link.xml", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a newly made file, so a link or permissions from the case before
    // cannot affect it.
    fs::remove_all("old.xml");
    Write("old.xml", "the old content, longer than the new");
    // This is mode 0640. A new file under the common umask 022 would get 0644, so permissions that
    // were not carried over show up below.
    fs::permissions("old.xml", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const char* opened = "old.xml";
    if (c.linked != nullptr) {
      fs::remove(c.linked);
      if (c.symbolic) {
        // The target is relative to the link's own folder, which is the scratch folder, so it
        // resolves to the file just written.
        fs::create_symlink("old.xml", c.linked);
        opened = c.linked;
      } else {
        fs::create_hard_link("old.xml", c.linked);
      }
    }
    host::HostFile* file = Open(opened, "wt");
    ASSERT_NE(file, nullptr);
    EXPECT_GE(host::FilePuts("<katalog/>\n", file), 0);
    EXPECT_EQ(host::FileClose(file), 0);
    EXPECT_EQ(Read("old.xml"), "<katalog/>\n");
    if (c.linked != nullptr) {
      // Had the open replaced the file, a hard link would still hold the old content. Had it
      // replaced the link itself, the next check would find a plain file there.
      EXPECT_EQ(Read(c.linked), "<katalog/>\n");
      EXPECT_EQ(fs::is_symlink(c.linked), c.symbolic);
    }
    EXPECT_EQ(fs::status("old.xml").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    if (c.linked != nullptr) fs::remove(c.linked);
  }
}

// With no file descriptor to be had the open fails, and the old file is
// still there with its content.
TEST_F(HostFiles, AFailedOpenForWritingKeepsTheOldFile) {
  Write("old.xml", "the old content");
  rlimit limits{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limits), 0);
  // dup returns the lowest free descriptor number. If 0 to 4 are in use it gives 5, and a limit of
  // 5 allows only numbers below 5, all of them taken, so the next open must fail.
  const int lowest_free = dup(0);
  ASSERT_GE(lowest_free, 0);
  close(lowest_free);
  rlimit none_left = limits;
  none_left.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none_left), 0);
  host::HostFile* file = Open("old.xml", "wt");
  // The limit is raised again before anything else is checked, because Read and the directory
  // listing below need descriptors themselves.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limits), 0);
  EXPECT_EQ(file, nullptr);
  if (file != nullptr) host::FileClose(file);
  EXPECT_EQ(Read("old.xml"), "the old content");
  // The folder holds just old.xml. A leftover temporary file would make the count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << "a file was left beside it";
}
#endif

TEST_F(HostFiles, AWholeFileIsMeasuredAndReadInBinary) {
  Write("opis.txt", "Opis\r\ntowaru\r\n");
  host::HostFile* file = Open("opis.txt", "rb");
  ASSERT_NE(file, nullptr);
  // Origin 2 counts from the end, so the position told next is the file's size: 6 bytes for the
  // first line and 8 for the second, each CR LF kept as two bytes.
  EXPECT_EQ(host::FileSeek(file, 0, 2), 0);
  EXPECT_EQ(host::FileTell(file), 14);
  // Without going back to the start the read below would begin at the end and get nothing.
  EXPECT_EQ(host::FileRewind(file), 0);
  // The buffer is zeroed so that a NUL follows the 14 bytes read, which the string comparison
  // needs.
  char buffer[32] = {};
  EXPECT_EQ(host::FileRead(buffer, 1, sizeof buffer, file), 14);
  EXPECT_STREQ(buffer, "Opis\r\ntowaru\r\n");
  host::FileClose(file);
}

TEST_F(HostFiles, AClosedFileIsNotClosedTwice) {
  host::HostFile* file = Open("a.txt", "wt");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(host::FileClose(file), 0);
  // The host answers a second close of the same pointer with EOF; with the C library's fclose that
  // would be undefined behaviour.
  EXPECT_EQ(host::FileClose(file), EOF);
  EXPECT_EQ(host::FileClose(nullptr), EOF);
  EXPECT_LT(host::FilePuts("x", nullptr), 0);
}

TEST_F(HostFiles, TheHolderClosesAFileNeverTakenOut) {
  host::FileHolder holder;
  host::InitFileHolder(&holder, Open("held.txt", "wt"));
  EXPECT_EQ(devhost::OpenHostFileCount(), open_files_ + 1);
  // The holder still owns the file, so destroying it closes the file and the count falls back.
  host::DestroyFileHolder(&holder);
  EXPECT_EQ(devhost::OpenHostFileCount(), open_files_);

  // Taken out, the file is the caller's: destroying the holder leaves it.
  host::InitFileHolder(&holder, Open("held.txt", "wt"));
  host::HostFile* file = host::ReleaseFile(&holder);
  ASSERT_NE(file, nullptr);
  // Taking the file out empties the holder, so a second take gives null and the file has a single
  // owner.
  EXPECT_EQ(host::ReleaseFile(&holder), nullptr);
  host::DestroyFileHolder(&holder);
  // A successful write after the holder is gone shows that the file was not closed with it.
  EXPECT_GE(host::FilePuts("still open", file), 0);
  EXPECT_EQ(host::FileClose(file), 0);
  EXPECT_EQ(Read("held.txt"), "still open");

  // A failed open gives a holder of nothing.
  host::InitFileHolder(&holder, Open("no/such/dir/x.txt", "rt"));
  EXPECT_EQ(host::ReleaseFile(&holder), nullptr);
  host::DestroyFileHolder(&holder);
}

TEST_F(HostFiles, ReportLinesAreStartedAndExtended) {
  EXPECT_EQ(host::FileAppendLine("raport.txt", "obrazki/a.jpg"), 0);
  // Text is added right behind the last byte, so a result lands on the line of its picture. A new
  // line puts its line end before itself, not after, which is why the finished report has none at
  // its end.
  EXPECT_EQ(host::FileAppendText("raport.txt", "\tOK"), 0);
  EXPECT_EQ(host::FileAppendLine("raport.txt", "obrazki/b c.jpg"), 0);
  // The literal is split because a hex escape takes every hex digit that follows: "\x86d" would be
  // read as one escape.
  EXPECT_EQ(host::FileAppendText("raport.txt",
                                 "\tB\x92\x86"
                                 "d nazwy"),
            0);
  EXPECT_EQ(Read("raport.txt"),
            "obrazki/a.jpg\tOK\nobrazki/b c.jpg\tB\x92\x86"
            "d nazwy");

  // A file that already ends its last line gets no empty line.
  Write("ended.txt", "one\n");
  host::FileAppendLine("ended.txt", "two");
  EXPECT_EQ(Read("ended.txt"), "one\ntwo");

  // Appending text to a missing file makes it.
  EXPECT_EQ(host::FileAppendText("new.txt", "abc"), 0);
  EXPECT_EQ(Read("new.txt"), "abc");
  // The file is made when missing, but its folders are not.
  EXPECT_EQ(host::FileAppendLine("no/such/dir/r.txt", "x"), -1);
}

TEST_F(HostFiles, FileNameObjectsGiveFullPathsOfWorkingFiles) {
  const std::string working = fs::current_path().string();
  host::HostFileName name;
  host::InitHostFileName(&name, "Cennik1.xml", 1);
  // One side is a std::string, so this compares the characters, not the pointers.
  EXPECT_EQ(host::GetHostFilePath(&name), working + "/Cennik1.xml");
  // The plug-in's name object is the host's own object seen through another type; beside the full
  // path it keeps the name as it was given.
  EXPECT_EQ(devhost::HostFileNameGiven(reinterpret_cast<devhost::HostFileName*>(&name)), "Cennik1.xml");
  host::DestroyHostFileName(&name);

  host::InitHostFileName(&name, "/srv/obrazki/a.jpg", 1);
  EXPECT_STREQ(host::GetHostFilePath(&name), "/srv/obrazki/a.jpg");
  host::DestroyHostFileName(&name);

  // The mode for images and remote names keeps the names as given.
  host::InitHostFileName(&name, "img/a.jpg", *host::GetFileNameModeRef());
  EXPECT_STREQ(host::GetHostFilePath(&name), "img/a.jpg");
  host::DestroyHostFileName(&name);
  // Mode 0 keeps a name as it is, while the mode 1 used above puts the working directory before a
  // relative one.
  EXPECT_EQ(*host::GetFileNameModeRef(), 0);

  // A file made through the full path lands in the working directory.
  host::InitHostFileName(&name, "data.xml", 1);
  // The path is used while the name object is still alive; it is destroyed only after the file is
  // closed.
  host::HostFile* file = Open(host::GetHostFilePath(&name), "wt");
  ASSERT_NE(file, nullptr);
  host::FileClose(file);
  host::DestroyHostFileName(&name);
  EXPECT_TRUE(fs::exists("data.xml"));
}

TEST_F(HostFiles, DirectoriesOfTheInstallation) {
  const std::string working = fs::current_path().string();
  // Both directories end in a separator, so a file name can follow directly.
  EXPECT_EQ(host::GetLocalDirectory(), working + "/" + devhost::kLocalDirectoryName + "/");
  EXPECT_EQ(host::GetWorkFileDirectory("curl.log"), working + "/");

  // The local INI file's path, as the settings build it.
  char path[512];
  // The path is copied into a buffer with room to spare, because AppendFileName extends the text
  // in place.
  std::strcpy(path, host::GetLocalDirectory());
  host::AppendFileName(path, "EWIKLOLOCAL.INI");
  EXPECT_EQ(std::string(path), working + "/local/EWIKLOLOCAL.INI");
}

TEST_F(HostFiles, AppendFileNamePutsOneSeparatorBetween) {
  struct Case {
    const char* path;
    const char* name;
    const char* joined;
  };
  // Separators on either side of the joint shrink to one, and a backslash at the end counts as
  // one. An empty path gets none, since "/a.ini" would point at the root instead of the working
  // directory.
  const Case cases[] = {
      {"/inst/local", "a.ini", "/inst/local/a.ini"},  {"/inst/local/", "a.ini", "/inst/local/a.ini"},
      {"/inst/local", "/a.ini", "/inst/local/a.ini"}, {"/inst/local/", "//a.ini", "/inst/local/a.ini"},
      {"C:\\inst\\", "a.ini", "C:\\inst\\a.ini"},     {"", "a.ini", "a.ini"},
      {"/inst", "sub/a.ini", "/inst/sub/a.ini"},
  };
  for (const Case& c : cases) {
    char path[64];
    std::strcpy(path, c.path);
    // This compares addresses: the result is the caller's own buffer, so calls can be nested.
    EXPECT_EQ(host::AppendFileName(path, c.name), path);
    EXPECT_STREQ(path, c.joined) << c.path << " + " << c.name;
  }
}

TEST_F(HostFiles, CheckFileAccessIsZeroOnlyForAReadableFile) {
  Write("karta.KAR", "x");
  fs::create_directory("katalog");
  EXPECT_EQ(host::CheckFileAccess("karta.KAR"), 0);
  EXPECT_EQ(host::CheckFileAccess((fs::current_path() / "karta.KAR").string().c_str()), 0);
  EXPECT_NE(host::CheckFileAccess("brak.KAR"), 0);
  // A directory exists but is not a file to be read, so existence alone does not give zero.
  EXPECT_NE(host::CheckFileAccess("katalog"), 0);
  EXPECT_NE(host::CheckFileAccess(""), 0);
}

}  // namespace
