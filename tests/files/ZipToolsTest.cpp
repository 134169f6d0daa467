/*
 * Builds archives on the spot, unpacks them and judges the result mainly by what is on disk
 * afterwards. The UnpackTest cases run against both UnpackFiles and UnpackUseZipFile, with the
 * fixture's Unpack turning their different ways of failing into one bool. The ZipExtractor tests
 * drive the stepwise interface directly, and the PackFiles tests go from folder to archive and
 * back. Small readers of the zip layout find the exact bytes to damage.
 */
#include "files/ZipTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipFixture.h"

namespace {

namespace fs = std::filesystem;
using files::UnzipProgress;
using files::ZipError;
using files::ZipExtractor;
using files::ZipTools;
using testing_support::MakeZip;
using testing_support::Tree;
using testing_support::ZipEntry;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

using UnpackFn = bool (*)(const std::string&, const std::string&, const std::string&, const std::string&);

struct UnpackVariant {
  const char* name;
  UnpackFn fn;
  bool throws;  // UnpackFiles raises; UnpackUseZipFile logs and returns false
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const UnpackVariant& v, std::ostream* os) { *os << v.name; }

class UnpackTest : public ::testing::TestWithParam<UnpackVariant> {
 protected:
  // Runs the variant and reports whether it succeeded, checking its way of failing.
  bool Unpack(const fs::path& archive, const fs::path& dir, const std::string& include = "",
              const std::string& exclude = "") {
    const UnpackVariant& v = GetParam();
    // Has to exist before the call, since the errors read from it below are those logged during
    // unpacking.
    engine::LogCapture log;
    if (v.throws) {
      try {
        EXPECT_TRUE(v.fn(archive.string(), dir.string(), include, exclude));
        return true;
      } catch (const ZipError&) {
        // ZipError alone counts as the expected failure. An exception of another type leaves this
        // helper and fails the test.
        return false;
      }
    }
    const bool ok = v.fn(archive.string(), dir.string(), include, exclude);
    const auto errors = log.Texts(engine::LogLevel::Error);
    if (ok) {
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_EQ(errors.size(), 1u);
      if (!errors.empty()) {
        // Searching backwards from position 0 can match at the start only, so this is a prefix
        // test.
        EXPECT_EQ(errors[0].rfind("解压出错:", 0), 0u) << errors[0];
      }
    }
    return ok;
  }
};

// The lambda's result becomes part of the test name, so variant names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Variants, UnpackTest,
                         ::testing::Values(UnpackVariant{"UnpackFiles", &ZipTools::UnpackFiles, true},
                                           UnpackVariant{"UnpackUseZipFile", &ZipTools::UnpackUseZipFile, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnpackTest, EntryNamesFiltersAndEscapes) {
  TempDir tmp;
  // The target lies two levels down, so an entry that climbs one level lands in the sandbox and
  // one that climbs two lands in the temporary folder, and both places are checked.
  const fs::path out = tmp / "sandbox" / "out";
  const std::string rooted = (tmp / "sandbox" / "rooted.txt").string();
  std::string rooted_back = rooted;
  for (char& c : rooted_back)
    if (c == '/') c = '\\';
  // assets/sdataX begins like assets/sdata, which shows that a filter without a closing slash
  // takes in both folders.
  const std::vector<std::string> assets = {"assets/sdata/m.lua", "assets/config/c.txt", "assets/sdataX/y",
                                           "assets/data/b.bundle", "other.txt"};
  struct Case {
    const char* name;
    std::vector<std::string> entries;
    std::string include, exclude;
    std::set<std::string> tree;
  };
  // Expected trees hold the cleaned names: blanks go and backslashes become slashes, so "a b/c
  // d.txt" lands as ab/cd.txt. Cleaning can also create a parent part, as ". ./up.txt" turns into
  // ../up.txt, so the test for leaving the folder has to work on the cleaned name.
  const std::vector<Case> cases = {
      {"plain file", {"a.txt"}, "", "", {"a.txt"}},
      {"blanks removed", {"a b/c d.txt"}, "", "", {"ab/", "ab/cd.txt"}},
      {"backslashes are folder separators", {"x\\y\\z.txt"}, "", "", {"x/", "x/y/", "x/y/z.txt"}},
      {"directory entry makes only the folder", {"d/e/"}, "", "", {"d/", "d/e/"}},
      {"include list is a plain prefix test",
       assets,
       "assets/sdata;assets/config",
       "",
       {"assets/", "assets/sdata/", "assets/sdata/m.lua", "assets/config/", "assets/config/c.txt", "assets/sdataX/",
        "assets/sdataX/y"}},
      {"include text ending in ';' takes every entry",
       assets,
       "assets/sdata;",
       "",
       {"assets/", "assets/sdata/", "assets/sdata/m.lua", "assets/config/", "assets/config/c.txt", "assets/sdataX/",
        "assets/sdataX/y", "assets/data/", "assets/data/b.bundle", "other.txt"}},
      {"exclude list",
       assets,
       "",
       "assets/config;other",
       {"assets/", "assets/sdata/", "assets/sdata/m.lua", "assets/sdataX/", "assets/sdataX/y", "assets/data/",
        "assets/data/b.bundle"}},
      {"include then exclude",
       assets,
       "assets/",
       "assets/sdataX;assets/data",
       {"assets/", "assets/sdata/", "assets/sdata/m.lua", "assets/config/", "assets/config/c.txt"}},
      {"filters see the normalised name",
       {"assets\\sdata\\a b.lua", "assets\\data\\x"},
       "assets/sdata/",
       "",
       {"assets/", "assets/sdata/", "assets/sdata/ab.lua"}},
      {"blank-only name is skipped", {"   "}, "", "", {}},
      {"names leaving the folder are skipped",
       {"../up.txt", "..\\up.txt", "a/../../up.txt", ". ./up.txt", "a/.. /b.txt", "..", "../", rooted, rooted_back,
        "C:/drive.txt", "C:drive.txt", "c:\\drive.txt", "ok.txt"},
       "",
       "",
       {"ok.txt"}},
      {"dots that are no parent part", {"...txt", "a/..b/c", "./d.txt"}, "", "", {"...txt", "a/", "a/..b/", "a/..b/c", "d.txt"}},
      {"file name near the length limit", {std::string(250, 'n')}, "", "", {std::string(250, 'n')}},
      {"names are read as UTF-8", {"caf\xE9.txt", "中文/名.txt"}, "", "", {"caf\xEF\xBF\xBD.txt", "中文/", "中文/名.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one temporary folder, and files left by an earlier row would show up in the
    // tree of the next.
    fs::remove_all(tmp / "sandbox");
    fs::create_directories(out);
    std::vector<ZipEntry> entries;
    // A name ending in a slash is a folder entry and carries no data. back() needs at least one
    // character, so no row may contain an empty name.
    for (const std::string& n : c.entries) entries.push_back({n, n.back() == '/' ? "" : "data of " + n});
    MakeZip(tmp / "a.zip", entries);
    ASSERT_TRUE(Unpack(tmp / "a.zip", out, c.include, c.exclude));
    EXPECT_EQ(Tree(out), c.tree);
    // Nothing beside the target folder, nothing outside the sandbox.
    EXPECT_EQ(Tree(tmp / "sandbox").size(), c.tree.size() + 1);
    // The count above has one more than the tree because the sandbox also holds the folder out. At
    // the top level, just the archive and the sandbox may appear.
    std::set<std::string> top;
    for (const auto& e : fs::directory_iterator(tmp.path())) top.insert(e.path().filename().string());
    EXPECT_EQ(top, (std::set<std::string>{"a.zip", "sandbox"}));
  }
  // The wipe comes at the start of a row, so the last row's files are still here. This check
  // depends on the row with the Chinese names staying last.
  EXPECT_EQ(ReadFile(out / "中文" / "名.txt"), "data of 中文/名.txt");
}

TEST_P(UnpackTest, CreatesTargetAndOverwrites) {
  TempDir tmp;
  const fs::path out = tmp / "new" / "nested";
  MakeZip(tmp / "a.zip", {{"f.txt", "new content"}, {"g/h.txt", std::string(100000, 'h')}});
  ASSERT_TRUE(Unpack(tmp / "a.zip", out));
  // Longer than the 11 bytes in the archive, so writing over it without truncating would leave a
  // tail of old text.
  WriteFile(out / "f.txt", "an older and longer content");
  ASSERT_TRUE(Unpack(tmp / "a.zip", out));
  EXPECT_EQ(ReadFile(out / "f.txt"), "new content");
  EXPECT_EQ(ReadFile(out / "g" / "h.txt"), std::string(100000, 'h'));
  EXPECT_EQ(Tree(out), (std::set<std::string>{"f.txt", "g/", "g/h.txt"}));
}

TEST_P(UnpackTest, MissingArchiveFails) {
  TempDir tmp;
  EXPECT_FALSE(Unpack(tmp / "none.zip", tmp / "out"));
}

TEST_P(UnpackTest, LinksAreNeverCreatedNorFollowed) {
  TempDir tmp;
  const fs::path out = tmp / "out";
  WriteFile(tmp / "outside.txt", "keep");
  fs::create_directories(out);
  // A link already at a target name is replaced, not written through.
  fs::create_symlink(tmp / "outside.txt", out / "planted");
  // 0120777 is the Unix mode of a symbolic link, whose entry data is the link's target. Those
  // bytes must end up as the content of an ordinary file.
  MakeZip(tmp / "a.zip", {{"link", "../outside.txt", false, 0120777}, {"planted", "from archive"}});
  ASSERT_TRUE(Unpack(tmp / "a.zip", out));
  EXPECT_EQ(Tree(out), (std::set<std::string>{"link", "planted"}));
  EXPECT_FALSE(fs::is_symlink(out / "link"));
  EXPECT_EQ(ReadFile(out / "link"), "../outside.txt");
  EXPECT_EQ(ReadFile(out / "planted"), "from archive");
  EXPECT_EQ(ReadFile(tmp / "outside.txt"), "keep");
}

TEST_P(UnpackTest, FolderLinksInsideTheTargetAreNeverFollowed) {
  struct Case {
    const char* name;
    std::vector<std::string> real_folders;  // made inside the target first
    std::string link;                       // then a link here to the outside folder
    std::string entry;
  };
  // The last row becomes pre_dir/planted.txt only once its name is cleaned, so the search for
  // links must use the cleaned name too.
  const Case cases[] = {
      {"link at the first folder part", {}, "pre_dir", "pre_dir/planted.txt"},
      {"link at a deeper part", {"x"}, "x/y", "x/y/planted.txt"},
      {"link at a folder entry's part", {}, "pre_dir", "pre_dir/sub/"},
      {"link reached through blanks and backslashes", {}, "pre_dir", "pre _dir\\planted.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const fs::path out = tmp / "out", outside = tmp / "outside";
    fs::create_directories(outside);
    // For the link x/y, the folder x has to exist first.
    for (const std::string& f : c.real_folders) fs::create_directories(out / f);
    fs::create_directories(out);
    fs::create_directory_symlink(outside, out / c.link);
    // first.txt comes ahead of the entry behind the link. It must still be there after the
    // failure: entries already unpacked are not rolled back.
    MakeZip(tmp / "a.zip", {{"first.txt", "1"}, {c.entry, c.entry.back() == '/' ? "" : "planted"}});
    // A link in the way fails the whole call, whereas a name that leaves the folder is merely
    // skipped.
    EXPECT_FALSE(Unpack(tmp / "a.zip", out));
    EXPECT_TRUE(fs::is_empty(outside)) << "written through the link";
    EXPECT_TRUE(fs::is_symlink(out / c.link));
    EXPECT_EQ(ReadFile(out / "first.txt"), "1");
  }
}

// Overlapping entries let a small archive unpack to many times its size: twenty records sharing
// one header with 65536 bytes of data would write 1310720 bytes. The refusal must therefore come
// before the target folder is made.
TEST_P(UnpackTest, OverlappingEntriesAreRefusedBeforeAnythingIsWritten) {
  TempDir tmp;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"one local header listed twenty times",
       testing_support::OneHeaderListedOften(tmp / "s.zip", std::string(65536, 'k'), 20)},
      {"an entry inside another's data", testing_support::EntryInsideAnother(tmp / "s.zip")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = tmp / "out";
    fs::remove_all(out);
    WriteFile(tmp / "bad.zip", c.bytes);
    engine::LogCapture log;
    EXPECT_FALSE(Unpack(tmp / "bad.zip", out));
    EXPECT_FALSE(fs::exists(out)) << "the target was made or written";
    if (!GetParam().throws) {
      EXPECT_EQ(log.Count("entries overlap"), 1u);
    }
  }
  // Read as a damaged archive by the one extractor the downloads use too.
  try {
    // The constructor itself must throw, without a call to Step. bad.zip still holds the bytes of
    // the last row.
    ZipExtractor ex(tmp / "bad.zip", tmp / "out");
    ADD_FAILURE() << "opened";
  } catch (const ZipError& e) {
    EXPECT_NE(std::string(e.what()).find("damaged zip archive"), std::string::npos) << e.what();
  }
}

// Reads four bytes, lowest first, as zip stores its numbers. Going through uint8_t keeps a
// negative char from filling the higher bits with ones. The caller must make sure that at + 3 is
// inside the string.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
// The inverse of U32: 300 is written as 2C 01 00 00. It overwrites in place and never grows the
// string.
void PutU32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// Offsets in an archive without comment: the central directory, and each entry's record and data.
struct Layout {
  size_t eocd, cd;
  std::vector<size_t> record, data;
};
// Walks a well-formed archive by the fixed sizes of the zip format and does no bounds checks.
// Without a comment, the end record is the last 22 bytes, and its field at 16 holds the offset of
// the central directory.
Layout Parse(const std::string& b) {
  Layout l;
  l.eocd = b.size() - 22;
  l.cd = U32(b, l.eocd + 16);
  for (size_t p = l.cd; p < l.eocd;) {
    l.record.push_back(p);
    // The field at 42 points to the entry's local header: 30 fixed bytes, then the name and the
    // extra field, then the data. Both lengths are taken from the local header, as its extra field
    // may differ in length from the one in the directory.
    size_t local = U32(b, p + 42);
    l.data.push_back(local + 30 + U16(b, local + 26) + U16(b, local + 28));
    // A directory record is 46 fixed bytes plus name, extra field and comment. For first.txt with
    // neither extra field nor comment, the step is 46 + 9 = 55.
    p += 46 + U16(b, p + 28) + U16(b, p + 30) + U16(b, p + 32);
  }
  return l;
}

TEST_P(UnpackTest, DamagedArchiveFailsAndLeavesNoBrokenFile) {
  TempDir tmp;
  std::string first(1000, '\0'), second(50000, '\0');
  // A fixed seed gives the same bytes, and so the same damage, on every run.
  std::mt19937 rng(3);
  for (char& c : first) c = static_cast<char>('a' + rng() % 26);
  // Four letters carry about 2 bits each, so 50000 bytes deflate to roughly 12500. That leaves
  // ample room for the offsets 40 and 100 used below.
  for (char& c : second) c = static_cast<char>('a' + rng() % 4);
  MakeZip(tmp / "good.zip", {{"first.txt", first, true}, {"second.txt", second}});
  const std::string good = ReadFile(tmp / "good.zip");
  const Layout l = Parse(good);
  ASSERT_EQ(l.data.size(), 2u);

  struct Case {
    const char* name;
    std::string bytes;
  };
  // Changes one bit in a copy, so all lengths and offsets stay as they were and the damage is
  // confined to that byte.
  auto flipped = [&](size_t at) {
    std::string b = good;
    b[at] = static_cast<char>(b[at] ^ 0x20);
    return b;
  };
  std::string cut_entry = good.substr(0, l.data[1] + 100) + good.substr(l.cd);
  // Dropping the rest of the second entry moves the directory forward to l.data[1] + 100. The end
  // record must be given this new offset, or the directory would not be found and the row would
  // test something else.
  PutU32(cut_entry, cut_entry.size() - 22 + 16, static_cast<uint32_t>(l.data[1] + 100));
  // The field at 16 of a directory record is the checksum, which the third row changes while
  // leaving the data intact.
  const std::vector<Case> cases = {
      {"bit flip in stored data (checksum)", flipped(l.data[0] + 500)},
      {"bit flip in deflated data", flipped(l.data[1] + 40)},
      {"checksum in the directory wrong", flipped(l.record[1] + 16)},
      {"entry cut short, directory kept", cut_entry},
      {"file cut before its directory", good.substr(0, good.size() / 2)},
      {"not a zip archive", "this is plain text, not a zip archive at all"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = tmp / "out";
    fs::remove_all(out);
    // Old contents under both names let the checks below tell an untouched file from a replaced or
    // half-written one.
    WriteFile(out / "first.txt", "old first");
    WriteFile(out / "second.txt", "old second");
    WriteFile(tmp / "bad.zip", c.bytes);
    EXPECT_FALSE(Unpack(tmp / "bad.zip", out));
    // Each file is either untouched or complete and right; no partial file is left behind.
    EXPECT_EQ(Tree(out), (std::set<std::string>{"first.txt", "second.txt"}));
    const std::string f = ReadFile(out / "first.txt"), s = ReadFile(out / "second.txt");
    EXPECT_TRUE(f == "old first" || f == first);
    EXPECT_TRUE(s == "old second" || s == second);
  }
}

TEST(ZipExtractorTest, StepsStopAfterTheBudgetBetweenEntries) {
  TempDir tmp;
  const int64_t mb2 = 2 * 1024 * 1024;
  std::string blob(static_cast<size_t>(mb2), '\0');
  std::mt19937 rng(5);
  for (char& c : blob) c = static_cast<char>(rng());
  std::vector<ZipEntry> entries;
  for (int i = 0; i < 4; ++i) entries.push_back({"e" + std::to_string(i), blob, true});
  // The entries are stored uncompressed, so compressed and unpacked totals are both 4 times 2 MiB.
  MakeZip(tmp / "a.zip", entries);

  std::vector<int64_t> seen;
  ZipExtractor ex(tmp / "a.zip", tmp / "out", {}, [&](const UnzipProgress& p) { seen.push_back(p.entries_done); });
  EXPECT_EQ(ex.Progress().entries_total, 4);
  EXPECT_EQ(ex.Progress().compressed_total, 4 * mb2);
  EXPECT_EQ(ex.Progress().bytes_total, 4 * mb2);
  // A budget of 3 MiB a slice: one pause after every second 2 MiB entry.
  EXPECT_FALSE(ex.Step(0x300000));
  // The budget is 3145728 bytes. After one entry 2097152 are used, which is still below it; after
  // two it is 4194304, so the step returns with two entries done.
  EXPECT_EQ(ex.Progress().entries_done, 2);
  EXPECT_EQ(ex.Progress().compressed_done, 2 * mb2);
  EXPECT_EQ(ex.Progress().bytes_written, 2 * mb2);
  EXPECT_FALSE(ex.Done());
  // This step goes past the budget as well, but no entry is left, so it reports the end instead of
  // a pause.
  EXPECT_TRUE(ex.Step(0x300000));
  EXPECT_TRUE(ex.Done());
  EXPECT_FALSE(ex.Failed());
  EXPECT_EQ(ex.Progress().entries_done, 4);
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(ReadFile(tmp / "out" / "e3"), blob);
  // A further call on a finished extractor just reports the end again.
  EXPECT_TRUE(ex.Step(1));

  // Skipped entries count toward the budget but do not end a slice by themselves.
  ZipExtractor skip(tmp / "a.zip", tmp / "out2", files::UnzipFilter::FromLists("e2;e3", ""));
  // e0 and e1 are skipped and already count 4 MiB, yet the slice runs on until e2 has been
  // written. It then stops with three entries and 6 MiB counted.
  EXPECT_FALSE(skip.Step(0x300000));
  EXPECT_EQ(skip.Progress().entries_done, 3);
  EXPECT_EQ(skip.Progress().compressed_done, 3 * mb2);
  EXPECT_TRUE(skip.Step(0x300000));
  EXPECT_EQ(Tree(tmp / "out2"), (std::set<std::string>{"e2", "e3"}));
}

TEST(ZipExtractorTest, AfterAFailureTheExtractorIsFinished) {
  TempDir tmp;
  MakeZip(tmp / "a.zip", {{"a", "1"}, {"b/c", "2"}});
  fs::create_directories(tmp / "out");
  // With a file named b in place, the folder for b/c cannot be made. The entry a comes first and
  // is kept.
  WriteFile(tmp / "out" / "b", "a file where a folder must go");
  ZipExtractor ex(tmp / "a.zip", tmp / "out");
  EXPECT_THROW(ex.Step(), ZipError);
  EXPECT_TRUE(ex.Failed());
  // Done means that no work is left, not that it went well, so a caller has to ask Failed as well.
  // The next Step returns true instead of throwing again, which lets a loop over Step end.
  EXPECT_TRUE(ex.Done());
  EXPECT_TRUE(ex.Step());
  EXPECT_EQ(ex.Progress().entries_done, 1);
  EXPECT_EQ(ReadFile(tmp / "out" / "a"), "1");
}

TEST(PackFilesTest, PacksTheTreeAndUnpacksBack) {
  TempDir tmp;
  const fs::path src = tmp / "src";
  WriteFile(src / "a.txt", "A");
  WriteFile(src / "sub" / "b.txt", "B");
  // The explicit length is needed because the data begins with a zero byte.
  WriteFile(src / "sub" / "deeper" / "c.bin", std::string("\0\1\2", 3));
  WriteFile(src / "中文.txt", "zh");
  fs::create_directories(src / "empty");
  fs::create_directories(src / "sub" / "emptier");

  ZipTools::PackFiles((tmp / "p.zip").string(), src.string());
  // Empty folders need entries of their own to survive the trip. sub/ gets none, since the files
  // below it imply it. Comparing as a set leaves the order of entries open.
  const auto names = testing_support::ZipNames(tmp / "p.zip");
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"a.txt", "empty/", "sub/b.txt", "sub/deeper/c.bin", "sub/emptier/", "中文.txt"}));

  ASSERT_TRUE(ZipTools::UnpackFiles((tmp / "p.zip").string(), (tmp / "back").string(), "", ""));
  EXPECT_EQ(Tree(tmp / "back"), Tree(src));
  EXPECT_EQ(ReadFile(tmp / "back" / "sub" / "deeper" / "c.bin"), std::string("\0\1\2", 3));
}

TEST(PackFilesTest, EmptyFolderGivesAnEmptyArchiveAndMissingFolderThrows) {
  TempDir tmp;
  fs::create_directories(tmp / "empty");
  ZipTools::PackFiles((tmp / "e.zip").string(), (tmp / "empty").string());
  EXPECT_TRUE(testing_support::ZipNames(tmp / "e.zip").empty());
  // A valid archive without entries unpacks successfully, unlike the file of zero bytes in the
  // damage test.
  EXPECT_TRUE(ZipTools::UnpackFiles((tmp / "e.zip").string(), (tmp / "out").string(), "", ""));
  EXPECT_THROW(ZipTools::PackFiles((tmp / "m.zip").string(), (tmp / "missing").string()), ZipError);
  // A failed pack must not leave an archive behind.
  EXPECT_FALSE(fs::exists(tmp / "m.zip"));
}

}  // namespace
