/*
 * Reads named entries from a package that is either a zip archive or a plain folder. The
 * constructor decides which: zip_ stays null for a folder, and List, Exists and Read branch on it.
 * Read goes through Exists first, which also checks a folder entry's name before a path is built
 * from it, then streams the content in chunks to a sink.
 */
#include "platform/engine/Package.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/engine/ZipError.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr size_t kChunk = 64 * 1024;

// A name that stays inside a folder: relative, no empty, "." or ".." part (a closing "/" is allowed).
bool InsideFolder(std::string_view name) {
  // A NUL would cut the name short in C calls.
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  if (name.back() == '/') name.remove_suffix(1);
  while (true) {
    const size_t slash = name.find('/');
    // Without a slash left, substr takes the whole rest. "a/b/" passes as "a" and "b"; "/a" fails
    // on its empty first part.
    const std::string_view part = name.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    name.remove_prefix(slash + 1);
  }
}

}  // namespace

struct Package::Zip {
  zip_t* za = nullptr;
  ~Zip() { zip_discard(za); }

  // The entry's index, or -1.
  zip_int64_t Locate(std::string_view entry) const {
    // c_str() ends at the first NUL, so "a\0b" would otherwise find the entry "a".
    if (entry.find('\0') != std::string_view::npos) return -1;
    // Compares the stored bytes undecoded, as List returns them, so a listed name can be looked up
    // again.
    return zip_name_locate(za, std::string(entry).c_str(), ZIP_FL_ENC_RAW);
  }
};

Package::Package(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  // A failed check counts as no folder, so a missing path goes on to zip_open, which supplies the
  // error text.
  if (fs::is_directory(path_, ec)) return;
  int err = 0;
  zip_t* za = zip_open(path_.c_str(), ZIP_RDONLY, &err);
  if (!za) {
    const std::string why = ZipErrorText(err);
    throw PackageError("cannot open package " + path_ + ": " + why, why);
  }
  zip_ = std::make_unique<Zip>();
  zip_->za = za;
}

// Defined here, where Zip is complete, because unique_ptr needs the full type to delete it.
Package::~Package() = default;

std::vector<std::string> Package::List() const {
  std::vector<std::string> names;
  if (zip_) {
    const zip_int64_t count = zip_get_num_entries(zip_->za, 0);
    for (zip_int64_t i = 0; i < count; ++i)
      if (const char* raw = zip_get_name(zip_->za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW)) names.push_back(raw);
    return names;
  }
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string rel = it->path().lexically_relative(path_).generic_string();
    // Folders get a closing "/", the form in which Exists recognises them.
    names.push_back(it->is_directory(ec) ? rel + "/" : rel);
  }
  // Directory iteration has no specified order; archive names keep the archive's own.
  std::sort(names.begin(), names.end());
  return names;
}

bool Package::Exists(std::string_view entry) const {
  if (zip_) return zip_->Locate(entry) >= 0;
  if (!InsideFolder(entry)) return false;
  std::error_code ec;
  const fs::path p = fs::path(path_) / entry;
  // back() is valid because InsideFolder has refused the empty name.
  return entry.back() == '/' ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec);
}

bool Package::Read(std::string_view entry, const std::function<bool(std::string_view)>& sink) const {
  const std::string name(entry);
  auto fail = [&](const std::string& why) {
    return PackageError("cannot read " + name + " in package " + path_ + ": " + why, why);
  };
  if (!Exists(entry)) throw PackageError("no entry " + name + " in package " + path_, "");
  std::vector<char> buf(kChunk);
  if (zip_) {
    zip_file_t* f = zip_fopen_index(zip_->za, static_cast<zip_uint64_t>(zip_->Locate(entry)), 0);
    if (!f) throw fail(zip_strerror(zip_->za));
    // Closes the entry when the sink stops early or something throws; release() below hands it
    // over so that it is closed only once.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(f, &zip_fclose);
    while (true) {
      const zip_int64_t n = zip_fread(in.get(), buf.data(), buf.size());
      if (n < 0) throw fail(zip_file_strerror(in.get()));
      if (n == 0) break;
      // False means the sink stopped the reading; failures throw instead.
      if (!sink(std::string_view(buf.data(), static_cast<size_t>(n)))) return false;
    }
    // A checksum mismatch may be reported only when the entry is closed.
    if (zip_fclose(in.release()) != 0) throw PackageError("damaged entry " + name + " in package " + path_, "");
    return true;
  }
  if (name.back() == '/') return true;  // a sub-folder reads as an empty entry, as in a zip
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  if (!in) throw fail(std::strerror(errno));
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    // The last, short read sets the stream's fail state but still delivers bytes: 100 KiB arrives
    // as 64 and then 36.
    if (in.gcount() > 0 && !sink(std::string_view(buf.data(), static_cast<size_t>(in.gcount())))) return false;
  }
  // Tests bad() alone, as reaching the end sets fail() too.
  if (in.bad()) throw fail("read error");
  return true;
}

std::string Package::Read(std::string_view entry) const {
  std::string out;
  Read(entry, [&](std::string_view bytes) {
    out.append(bytes);
    return true;
  });
  return out;
}

std::optional<PackageUri> ParsePackageUri(std::string_view uri) {
  if (!uri.starts_with(kPackageScheme)) return std::nullopt;
  const std::string_view rest = uri.substr(kPackageScheme.size());
  // Splits at the first "!/": after the scheme, "a.zip!/x/y" gives "a.zip" and "x/y". Either part
  // may be empty.
  const size_t bang = rest.find("!/");
  if (bang == std::string_view::npos) return std::nullopt;
  return PackageUri{std::string(rest.substr(0, bang)), std::string(rest.substr(bang + 2))};
}

}  // namespace engine
