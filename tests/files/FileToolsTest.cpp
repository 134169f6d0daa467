/*
 * Checks the file helpers against real files and folders made in a temporary directory: listing by
 * wildcard, deleting, creating folders and testing for them. Where a test loops over a table, it
 * adds the row's pattern or label to the failure message, so that a failing row can be told from
 * the others. Bad paths for listing and creating must raise fs::filesystem_error, while deleting
 * something absent must pass quietly.
 */
#include "files/FileTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using files::FileTools;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(FileToolsTest, GetFilesMatchesPatternInTheFolderOnly) {
  TempDir tmp;
  // sub/d.lua and the folder dir.lua both fit *.lua by name but must not be listed: one lies a
  // level deeper, the other is no file.
  for (const char* f : {"a.lua", "b.lua", "c.txt", "ab.lua.bak", "x", "sub/d.lua"}) WriteFile(tmp / f, "1");
  fs::create_directory(tmp / "dir.lua");
  const std::string root = tmp.str();
  // Works on its own copy of the names. The results are compared as ordered vectors, so each row
  // must list its names sorted, ab.lua.bak before b.lua.
  auto full = [&](std::vector<std::string> names) {
    for (auto& n : names) n = (tmp / n).string();
    return names;
  };
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"*.lua", {"a.lua", "b.lua"}},
      {"*", {"a.lua", "ab.lua.bak", "b.lua", "c.txt", "x"}},
      {"*.*", {"a.lua", "ab.lua.bak", "b.lua", "c.txt", "x"}},
      {"?.lua", {"a.lua", "b.lua"}},
      {"a*", {"a.lua", "ab.lua.bak"}},
      {"*.lua*", {"a.lua", "ab.lua.bak", "b.lua"}},
      {"x", {"x"}},
      {"*.LUA", {}},
      {"d.lua", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FileTools::GetFiles(root, c.pattern), full(c.names)) << c.pattern;
  EXPECT_THROW(FileTools::GetFiles((tmp / "none").string(), "*"), fs::filesystem_error);
}

TEST(FileToolsTest, DeleteFile) {
  struct Case {
    const char* name;
    bool make_dir;
    bool make_file;
    bool isDir;
    // Means absent afterwards, not that something was deleted, so the row with nothing there
    // expects true too.
    bool gone;
  };
  const std::vector<Case> cases = {
      {"file, isDir false", false, true, false, true},
      {"file, isDir true", false, true, true, true},
      {"directory with contents, isDir true", true, false, true, true},
      {"directory, isDir false is left", true, false, false, false},
      {"nothing there", false, false, true, true},
  };
  for (const Case& c : cases) {
    TempDir tmp;
    const fs::path p = tmp / "target";
    if (c.make_dir) WriteFile(p / "deep" / "f.txt", "x");
    if (c.make_file) WriteFile(p, "x");
    EXPECT_NO_THROW(FileTools::DeleteFile(p.string(), c.isDir)) << c.name;
    EXPECT_EQ(!fs::exists(p), c.gone) << c.name;
  }
}

TEST(FileToolsTest, RecursiveDeleteDoesNotFollowLinks) {
  TempDir tmp;
  WriteFile(tmp / "outside" / "keep.txt", "keep");
  WriteFile(tmp / "tree" / "a.txt", "a");
  fs::create_directory_symlink(tmp / "outside", tmp / "tree" / "link");
  fs::create_directory_symlink(tmp / "outside", tmp / "dirlink");

  FileTools::DeleteFile((tmp / "tree").string(), true);
  EXPECT_FALSE(fs::exists(tmp / "tree"));
  // A link given as the path goes itself; its target stays.
  FileTools::DeleteFile((tmp / "dirlink").string(), true);
  // symlink_status looks at the link itself. Plain exists would follow it and could not tell a
  // removed link from a dangling one.
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "dirlink")));
  EXPECT_TRUE(fs::exists(tmp / "outside" / "keep.txt"));
}

TEST(FileToolsTest, CreateDirectoryAndIsDirExist) {
  TempDir tmp;
  const std::string deep = (tmp / "a" / "b" / "c").string();
  EXPECT_FALSE(FileTools::IsDirExist(deep));
  FileTools::CreateDirectory(deep);
  EXPECT_TRUE(FileTools::IsDirExist(deep));
  // An existing folder is no error. A file in the way is, both as the last part and as a parent.
  EXPECT_NO_THROW(FileTools::CreateDirectory(deep));
  WriteFile(tmp / "file", "x");
  EXPECT_FALSE(FileTools::IsDirExist((tmp / "file").string()));
  EXPECT_THROW(FileTools::CreateDirectory((tmp / "file").string()), fs::filesystem_error);
  EXPECT_THROW(FileTools::CreateDirectory((tmp / "file" / "sub").string()), fs::filesystem_error);
}

}  // namespace
