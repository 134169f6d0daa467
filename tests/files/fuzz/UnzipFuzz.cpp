// Opens and unpacks arbitrary archives into a sandbox folder: never crashes, and nothing is written
// outside the target folder, no link is made, no partial file is left. Most inputs describe an archive
// (entry names from a small alphabet rich in separators, dots, blanks, drive letters and the sandbox's
// own absolute path, so that escapes would land where they are seen), built with libzip and optionally
// corrupted; the rest are raw archive bytes.
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "files/ZipTools.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {

void Fail(const std::string& what) {
  std::fprintf(stderr, "unzip fuzz: %s\n", what.c_str());
  std::abort();
}

struct Input {
  const uint8_t* p;
  size_t n;
  uint8_t Byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
};

// A sandbox folder for the whole run, removed at exit.
struct Sandbox {
  fs::path root;
  Sandbox() : root(fs::temp_directory_path() / ("zvfuzz-unzip-" + std::to_string(::getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

fs::path Root() {
  static const Sandbox sandbox;
  return sandbox.root;
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool BuildArchive(Input& in, const fs::path& path, const fs::path& box) {
  const std::vector<std::string> tokens = {"a", "b", "/", "\\", ".", "..", " ", "C:", box.string(), "x.txt"};
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) return false;
  const int entries = in.Byte() % 8 + 1;
  std::vector<std::string> contents(static_cast<size_t>(entries));
  for (int e = 0; e < entries; ++e) {
    std::string name;
    for (int t = in.Byte() % 8 + 1; t > 0; --t) name += tokens[in.Byte() % tokens.size()];
    std::string& data = contents[static_cast<size_t>(e)];
    for (int k = in.Byte() % 64; k > 0; --k) data += static_cast<char>(in.Byte());
    if (in.Byte() % 4 == 0) data.append(static_cast<size_t>(in.Byte()) * 16, 'z');
    zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
    zip_int64_t i = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_RAW);
    if (i < 0) {
      zip_source_free(src);
      continue;
    }
    const uint8_t flags = in.Byte();
    if (flags & 1) zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    if (flags & 2)
      zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
  }
  if (zip_close(za) != 0) {
    zip_discard(za);
    return false;
  }
  // Optional damage: a few flipped bytes and perhaps a cut.
  const uint8_t damage = in.Byte();
  if (damage % 2) {
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    f.close();
    if (!bytes.empty()) {
      for (int k = damage % 8; k >= 0; --k) {
        size_t at = (static_cast<size_t>(in.Byte()) << 8 | in.Byte()) % bytes.size();
        bytes[at] = static_cast<char>(bytes[at] ^ (in.Byte() | 1));
      }
      if (damage & 0x80) bytes.resize((static_cast<size_t>(in.Byte()) << 8 | in.Byte()) % bytes.size());
      WriteBytes(path, bytes);
    }
  }
  return true;
}

void CheckSandbox(const fs::path& root, const fs::path& out) {
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    if (it->is_symlink()) Fail("link created: " + p.string());
    if (p == root / "in.zip" || p == root / "box" || p == out) continue;
    const fs::path rel = p.lexically_relative(out);
    if (rel.empty() || *rel.begin() == "..") Fail("written outside the target: " + p.string());
    if (rel.generic_string().find(".zvpart") != std::string::npos) Fail("partial file left: " + p.string());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int quiet = engine::Log::AddSink([](const engine::LogEntry&) {});
  (void)quiet;
  const fs::path root = Root();
  const fs::path box = root / "box";
  const fs::path out = box / "out";
  for (const auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
  fs::create_directories(out);

  Input in{data, size};
  const uint8_t mode = in.Byte();
  const fs::path archive = root / "in.zip";
  if (mode % 4 == 0) {
    WriteBytes(archive, std::string_view(reinterpret_cast<const char*>(in.p), in.n));
  } else if (!BuildArchive(in, archive, box)) {
    return 0;
  }

  if (mode & 0x10) {
    try {
      files::ZipExtractor ex(archive, out);
      while (!ex.Step(static_cast<int64_t>(mode >> 5) * 64)) {
      }
    } catch (const files::ZipError&) {
    }
  } else {
    files::ZipTools::UnpackUseZipFile(archive.string(), out.string(), "", "");
  }
  CheckSandbox(root, out);
  return 0;
}
