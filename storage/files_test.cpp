// Tests of FileExists on real files in a temporary directory, and of SplitFileName.
#include "storage/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/temp_files.h"

namespace diduv {
namespace {

// Creates or truncates path and leaves one byte in it. It returns void because ASSERT_NE needs
// that, and a failed open ends only this helper, not the test that called it.
void WriteFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  std::fputs("x", f);
  std::fclose(f);
}

TEST(FilesTest, FileExistsForAnyFileButADirectory) {
  // Names are appended straight to dir, so it has to end in "/" for the files to land inside it.
  const std::string dir = testing::MakeTempDir("files_test_");
  ASSERT_FALSE(dir.empty());
  WriteFile(dir + "ZYMSRCP.DBF");
  WriteFile(dir + ".hidden");
  WriteFile(dir + "readonly.txt");
  // stat needs search permission on the directories, not access to the file itself, so the mode
  // does not change the answer.
  chmod((dir + "readonly.txt").c_str(), 0444);
  mkdir((dir + "sub").c_str(), 0755);

  EXPECT_TRUE(FileExists(dir + "ZYMSRCP.DBF"));
  EXPECT_TRUE(FileExists(dir + ".hidden"));
  EXPECT_TRUE(FileExists(dir + "readonly.txt"));
  // Holds only on a case-sensitive file system.
  EXPECT_FALSE(FileExists(dir + "zymsrcp.dbf"));  // names are found as written
  EXPECT_FALSE(FileExists(dir + "missing"));
  EXPECT_FALSE(FileExists(dir + "sub"));
  EXPECT_FALSE(FileExists(""));

  // rmdir removes only empty directories, so the files and sub go before dir.
  for (const char* name : {"ZYMSRCP.DBF", ".hidden", "readonly.txt"}) {
    unlink((dir + name).c_str());
  }
  rmdir((dir + "sub").c_str());
  rmdir(dir.c_str());
}

TEST(FilesTest, SplitFileNameKeepsWholeNamesAndExtensions) {
  // In "archive.tar.gz" the last dot is at index 11, giving "archive.tar" and ".gz"; in "/a.b/c"
  // the name starts at index 5, past the directory's dot.
  struct Row {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
  } rows[] = {
      {"/data/brew/ZYMSRCP.DBF", "/data/brew/", "ZYMSRCP", ".DBF"},
      {"ZYMSRCP.DBF", "", "ZYMSRCP", ".DBF"},
      {"/data/brew/", "/data/brew/", "", ""},
      {"/", "/", "", ""},
      {"", "", "", ""},
      {"recipes/a very long recipe name.recipe", "recipes/", "a very long recipe name", ".recipe"},
      {"archive.tar.gz", "", "archive.tar", ".gz"},
      {"/home/u/.profile", "/home/u/", ".profile", ""},
      {"name.", "", "name", "."},
      {"/a.b/c", "/a.b/", "c", ""},
      {"..", "", "..", ""},
      {"/x/.", "/x/", ".", ""},
  };
  for (const Row& r : rows) {
    // A failed EXPECT_EQ lets the loop go on, so the trace tells which path failed.
    SCOPED_TRACE(r.path);
    FileNameParts parts = SplitFileName(r.path);
    EXPECT_EQ(parts.directory, r.directory);
    EXPECT_EQ(parts.name, r.name);
    EXPECT_EQ(parts.extension, r.extension);
    EXPECT_EQ(parts.directory + parts.name + parts.extension, r.path);
  }
  EXPECT_EQ(DirectoryOf("/data/brew/ZYMSRCP.DBF"), "/data/brew/");
  EXPECT_EQ(DirectoryOf("ZYMSRCP.DBF"), ".");  // a bare name is in the working directory
}

}  // namespace
}  // namespace diduv
