// The package reader over the same layout as a zip file and as a folder: names match exactly (no
// decoding, no case folding), a folder keeps its reads inside itself, and damaged or stopped reads say so.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Package.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipFixture.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;
using engine::Package;
using engine::PackageError;
using testing_support::TempDir;
using testing_support::WriteFile;

const std::string kBig(200000, 'b');  // more than one piece

// The same entries in both kinds of package, files first, in the order the zip stores them.
const std::vector<testing_support::ZipEntry> kEntries = {
    {"assets/ver.txt", "1.2"}, {"assets/100%.txt", "lone"}, {"assets/a%20b.txt", "escaped"},
    {"assets/A.txt", "upper"}, {"assets/big.bin", kBig},    {"assets/dir/", ""},
};

// Builds both packages from kEntries afresh for each test. dir is declared first because the
// initialisers of zip and folder use it.
struct Packages {
  TempDir dir;
  std::string zip = (dir / "app.zip").string();
  std::string folder = (dir / "pkg").string();
  Packages() {
    testing_support::MakeZip(zip, kEntries);
    for (const auto& e : kEntries) {
      if (e.name.back() == '/')
        fs::create_directories(fs::path(folder) / e.name);
      else
        WriteFile(fs::path(folder) / e.name, e.data);
    }
    // Lies beside pkg, so from inside the folder ../outside.txt names a real file and its refusal
    // cannot be put down to a missing one.
    WriteFile(dir / "outside.txt", "not in the package");
  }
};

TEST(PackageTest, ListsEveryEntry) {
  Packages p;
  EXPECT_EQ(Package(p.zip).List(), (std::vector<std::string>{"assets/ver.txt", "assets/100%.txt", "assets/a%20b.txt",
                                                              "assets/A.txt", "assets/big.bin", "assets/dir/"}));
  // The folder lists in byte order (1, then A, then a) and names assets/ itself, which the zip
  // does not because no such entry was stored in it.
  EXPECT_EQ(Package(p.folder).List(),
            (std::vector<std::string>{"assets/", "assets/100%.txt", "assets/A.txt", "assets/a%20b.txt",
                                      "assets/big.bin", "assets/dir/", "assets/ver.txt"}));
  EXPECT_FALSE(Package(p.zip).isFolder());
  EXPECT_TRUE(Package(p.folder).isFolder());
}

TEST(PackageTest, ReadsByExactName) {
  Packages p;
  const struct {
    const char* name;
    // A std::string with a given length, since the last case holds a NUL at offset 14: cut short
    // there, the 16 bytes would read as assets/ver.txt, which exists.
    std::string entry;
    const char* bytes;  // nullptr: no such entry
  } cases[] = {
      {"plain", "assets/ver.txt", "1.2"},
      {"a lone percent sign", "assets/100%.txt", "lone"},
      {"an escape is part of the name", "assets/a%20b.txt", "escaped"},
      {"escapes are not decoded", "assets/a b.txt", nullptr},
      {"case counts", "assets/a.txt", nullptr},
      {"a sub-folder reads empty", "assets/dir/", ""},
      {"a sub-folder without its slash", "assets/dir", nullptr},
      {"a parent part", "assets/../assets/ver.txt", nullptr},
      {"leaving the package", "../outside.txt", nullptr},
      {"rooted", "/assets/ver.txt", nullptr},
      {"empty", "", nullptr},
      {"an embedded NUL", std::string("assets/ver.txt\0x", 16), nullptr},
  };
  for (const std::string& path : {p.zip, p.folder}) {
    Package package(path);
    for (const auto& c : cases) {
      SCOPED_TRACE(path + ": " + c.name);
      // Exists and Read must agree on each name: an entry with empty bytes is there, one with a
      // null pointer is not.
      EXPECT_EQ(package.Exists(c.entry), c.bytes != nullptr);
      if (c.bytes) {
        EXPECT_EQ(package.Read(c.entry), c.bytes);
      } else {
        try {
          package.Read(c.entry);
          ADD_FAILURE() << "read an entry that is not there";
        } catch (const PackageError& e) {
          // (what() ends at an embedded NUL, as the message does)
          EXPECT_EQ(std::string(e.what()), ("no entry " + c.entry + " in package " + path).c_str());
        }
      }
    }
  }
}

TEST(PackageTest, PiecesStopsAndFailures) {
  Packages p;
  for (const std::string& path : {p.zip, p.folder}) {
    SCOPED_TRACE(path);
    Package package(path);
    std::string got;
    int pieces = 0;
    // This sink returns true each time, so it just gathers and counts the pieces while the read
    // runs to its end.
    EXPECT_TRUE(package.Read("assets/big.bin", [&](std::string_view bytes) {
      got.append(bytes);
      return ++pieces > 0;
    }));
    EXPECT_EQ(got, kBig);
    EXPECT_GT(pieces, 1);
    pieces = 0;
    // Returns true for the first piece and false for the second; pieces staying at 2 shows that
    // the sink is not called again after refusing.
    EXPECT_FALSE(package.Read("assets/big.bin", [&](std::string_view) { return ++pieces < 2; }))
        << "a sink that says stop ends the read";
    EXPECT_EQ(pieces, 2);
  }

  try {
    Package missing((p.dir / "none.zip").string());
    ADD_FAILURE() << "opened a package that is not there";
  } catch (const PackageError& e) {
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // reason after the colon free.
    EXPECT_EQ(std::string(e.what()).rfind("cannot open package " + (p.dir / "none.zip").string() + ": ", 0), 0u)
        << e.what();
    EXPECT_FALSE(e.why().empty());
  }

  // A stored entry whose bytes no longer match its checksum.
  const fs::path bad = p.dir / "bad.zip";
  testing_support::MakeZip(bad, {{"assets/x.txt", "damaged!", true}});
  std::string bytes = testing_support::ReadFile(bad);
  // Swapping one letter keeps the file's length and offsets, so the package still opens and finds
  // the entry, and the mismatch comes out only when it is read. The text can be found here because
  // it is stored as it stands.
  bytes[bytes.find("damaged!")] = 'D';
  WriteFile(bad, bytes);
  Package damaged(bad.string());
  EXPECT_TRUE(damaged.Exists("assets/x.txt"));
  try {
    damaged.Read("assets/x.txt");
    ADD_FAILURE() << "a damaged entry read as whole";
  } catch (const PackageError& e) {
    EXPECT_NE(std::string(e.what()).find("assets/x.txt in package " + bad.string()), std::string::npos) << e.what();
  }
}

TEST(PackageTest, PackageUriIsSplitAsItStands) {
  // The split falls at the !/ mark: package keeps its leading slash, entry has none, and percent
  // escapes stay in both. An entry may be empty, but a missing jar: or !/ gives no result.
  const struct {
    const char* uri;
    bool ok;
    const char* package;
    const char* entry;
  } cases[] = {
      {"jar:file:///a/app.zip!/assets/ver.txt", true, "/a/app.zip", "assets/ver.txt"},
      {"jar:file:///a/b%41.zip!/assets/x%20y", true, "/a/b%41.zip", "assets/x%20y"},
      {"jar:file:///a/app.zip!/", true, "/a/app.zip", ""},
      {"jar:file:///a/app.zip", false, "", ""},
      {"file:///a/app.zip!/x", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    auto uri = engine::ParsePackageUri(c.uri);
    // Leaves the test on a mismatch, so past the next line uri holds a value. For rejected URIs
    // the package and entry columns are not compared.
    ASSERT_EQ(uri.has_value(), c.ok);
    if (!uri) continue;
    EXPECT_EQ(uri->package, c.package);
    EXPECT_EQ(uri->entry, c.entry);
  }
}

}  // namespace
}  // namespace engine_test
