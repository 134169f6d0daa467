#include "files/ZipTools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/ZipError.h"

namespace files {

namespace fs = std::filesystem;

namespace {

constexpr size_t kCopyBuffer = 2048;

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t semi = text.find(';', start);
    out.emplace_back(text.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return out;
}

bool StartsWith(std::string_view name, const std::vector<std::string>& prefixList) {
  return std::any_of(prefixList.begin(), prefixList.end(),
                     [&](const std::string& p) { return name.substr(0, p.size()) == p; });
}

std::string Errno() { return std::strerror(errno); }

// Little-endian fields of zip records.
uint64_t Le(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// Reads exactly `n` bytes at `offset`; false when the file is shorter.
bool ReadAt(int fd, uint64_t offset, size_t n, std::string& out) {
  out.resize(n);
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd, out.data() + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

constexpr uint32_t kEndSig = 0x06054b50, kEnd64Sig = 0x06064b50, kLocatorSig = 0x07064b50;
constexpr uint32_t kCentralSig = 0x02014b50, kLocalSig = 0x04034b50;

struct Span {
  uint64_t begin, end;
};

// The central directory at the end record at `at` of `tail` (the file's last bytes, starting at file
// offset `base`), read as the entry spans [local header, end of data); nullopt when it does not describe
// the entries that the zip library opened (their count and raw names, in order).
std::optional<std::vector<Span>> SpansAt(int fd, uint64_t size, const std::string& tail, uint64_t base, size_t at,
                                         zip_t* za) {
  auto u = [](const std::string& b, size_t i, int n) { return Le(reinterpret_cast<const unsigned char*>(&b[i]), n); };
  uint64_t count = u(tail, at + 10, 2), cd_size = u(tail, at + 12, 4), cd_offset = u(tail, at + 16, 4);
  if (count == 0xffff || cd_size == 0xffffffff || cd_offset == 0xffffffff) {
    std::string rec;
    if (at < 20 || u(tail, at - 20, 4) != kLocatorSig) return std::nullopt;
    const uint64_t end64 = u(tail, at - 20 + 8, 8);
    if (!ReadAt(fd, end64, 56, rec) || u(rec, 0, 4) != kEnd64Sig) return std::nullopt;
    count = u(rec, 32, 8);
    cd_size = u(rec, 40, 8);
    cd_offset = u(rec, 48, 8);
  }
  if (count != static_cast<uint64_t>(zip_get_num_entries(za, 0)) || cd_offset > size || cd_size > size - cd_offset)
    return std::nullopt;
  std::string cd;
  if (cd_offset >= base) {
    if (cd_offset - base + cd_size > tail.size()) return std::nullopt;
    cd = tail.substr(static_cast<size_t>(cd_offset - base), static_cast<size_t>(cd_size));
  } else if (!ReadAt(fd, cd_offset, static_cast<size_t>(cd_size), cd)) {
    return std::nullopt;
  }
  std::vector<Span> spans;
  spans.reserve(static_cast<size_t>(count));
  size_t p = 0;
  std::string local;
  for (uint64_t i = 0; i < count; ++i) {
    if (p + 46 > cd.size() || u(cd, p, 4) != kCentralSig) return std::nullopt;
    uint64_t comp = u(cd, p + 20, 4), plain = u(cd, p + 24, 4), offset = u(cd, p + 42, 4);
    const size_t name_len = u(cd, p + 28, 2), extra_len = u(cd, p + 30, 2), comment_len = u(cd, p + 32, 2);
    if (p + 46 + name_len + extra_len + comment_len > cd.size()) return std::nullopt;
    const char* name = zip_get_name(za, i, ZIP_FL_ENC_RAW);
    if (!name || std::string_view(name) != std::string_view(cd).substr(p + 46, name_len)) return std::nullopt;
    // The 64-bit sizes and offset, for the fields that say so, in this order.
    for (size_t e = p + 46 + name_len, stop = e + extra_len; e + 4 <= stop;) {
      const size_t id = u(cd, e, 2), len = u(cd, e + 2, 2);
      if (e + 4 + len > stop) break;
      if (id == 1) {
        size_t f = e + 4;
        for (uint64_t* field : {&plain, &comp, &offset}) {
          if (*field != 0xffffffff) continue;
          if (f + 8 > e + 4 + len) return std::nullopt;
          *field = u(cd, f, 8);
          f += 8;
        }
      }
      e += 4 + len;
    }
    // The local header's own name and extra lengths; a header that cannot be read counts its fixed part.
    uint64_t header = 30;
    if (ReadAt(fd, offset, 30, local) && u(local, 0, 4) == kLocalSig) header += u(local, 26, 2) + u(local, 28, 2);
    if (offset > size || comp > size) return std::nullopt;
    spans.push_back({offset, offset + header + comp});
    p += 46 + name_len + extra_len + comment_len;
  }
  return spans;
}

// Refuses an archive whose entries share bytes: a local header listed twice, or an entry inside another
// entry's data, would unpack the same bytes again and again (a small archive that expands without
// bound). Throws ZipError.
void CheckNoOverlap(const std::string& archive, zip_t* za) {
  const int fd = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ZipError("cannot open zip archive " + archive + ": " + Errno());
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) throw ZipError("cannot open zip archive " + archive + ": " + Errno());
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  // The end record lies within the last 22 bytes plus the longest comment.
  const uint64_t base = size > 22 + 0xffff ? size - 22 - 0xffff : 0;
  std::string tail;
  if (size < 22 || !ReadAt(fd, base, static_cast<size_t>(size - base), tail)) return;
  for (size_t at = tail.size() - 22 + 1; at-- > 0;) {
    if (Le(reinterpret_cast<const unsigned char*>(&tail[at]), 4) != kEndSig) continue;
    std::optional<std::vector<Span>> spans = SpansAt(fd, size, tail, base, at, za);
    if (!spans) continue;
    std::sort(spans->begin(), spans->end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < spans->size(); ++i)
      if ((*spans)[i].begin < (*spans)[i - 1].end)
        throw ZipError("damaged zip archive " + archive + ": entries overlap");
    return;
  }
  throw ZipError("damaged zip archive " + archive + ": its central directory cannot be read");
}

}  // namespace

UnzipFilter UnzipFilter::FromLists(std::string_view include_path, std::string_view exclude_path) {
  return UnzipFilter{SplitList(include_path), SplitList(exclude_path)};
}

bool UnzipFilter::Takes(std::string_view name) const {
  if (!include.empty() && !StartsWith(name, include)) return false;
  if (!exclude.empty() && StartsWith(name, exclude)) return false;
  return true;
}

std::string NormalizeEntryName(std::string_view raw_name) {
  std::string name;
  name.reserve(raw_name.size());
  for (char c : raw_name) {
    if (c == ' ') continue;
    name += c == '\\' ? '/' : c;
  }
  return name;
}

std::string UnzipEntryName(std::string_view raw_name) {
  const std::string name = NormalizeEntryName(raw_name);
  if (name.empty() || name[0] == '/') return {};
  const bool drive = name.size() >= 2 && name[1] == ':' &&
                     ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  if (drive) return {};
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    size_t end = slash == std::string::npos ? name.size() : slash;
    if (name.compare(start, end - start, "..") == 0) return {};
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return name;
}

TargetFolder::TargetFolder(const fs::path& dir) : path_(dir.string()) {
  try {
    fs::create_directories(dir);
  } catch (const fs::filesystem_error& e) {
    throw ZipError("cannot create folder " + path_ + ": " + e.code().message());
  }
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw ZipError("cannot open folder " + path_ + ": " + Errno());
}

TargetFolder::~TargetFolder() {
  if (fd_ >= 0) ::close(fd_);
}

int TargetFolder::OpenFolder(std::string_view rel, std::string_view shown) {
  int fd = ::dup(fd_);
  if (fd < 0) throw ZipError("cannot create folder for " + std::string(shown) + ": " + Errno());
  while (!rel.empty()) {
    const size_t slash = rel.find('/');
    const std::string part(rel.substr(0, slash));
    rel = slash == std::string_view::npos ? std::string_view() : rel.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (::mkdirat(fd, part.c_str(), 0777) != 0 && errno != EEXIST) {
      const std::string why = Errno();
      ::close(fd);
      throw ZipError("cannot create folder for " + std::string(shown) + ": " + why);
    }
    // O_NOFOLLOW: a link planted at a folder part must not take the write elsewhere.
    const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      struct stat st;
      const bool link = ::fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      const std::string why = link ? part + " is a link" : Errno();
      ::close(fd);
      throw ZipError("cannot create folder for " + std::string(shown) + ": " + why);
    }
    ::close(fd);
    fd = next;
  }
  return fd;
}

void TargetFolder::CreateFolder(std::string_view rel) { ::close(OpenFolder(rel, rel)); }

TargetFolder::File TargetFolder::NewFile(std::string_view rel) {
  const size_t slash = rel.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : rel.substr(0, slash);
  const std::string name(slash == std::string_view::npos ? rel : rel.substr(slash + 1));
  return File(OpenFolder(folder, rel), name, path_ + "/" + std::string(rel));
}

TargetFolder::File::File(int folder, std::string name, std::string shown)
    : folder_(folder), name_(std::move(name)), shown_(std::move(shown)) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // A short name beside the target, so that a target name near the length limit still fits.
    part_ = ".zvpart-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_EXCL also refuses to open through a link that happens to sit at that name.
    fd_ = ::openat(folder_, part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    if (errno != EEXIST) break;
  }
  const std::string why = Errno();
  ::close(folder_);
  folder_ = -1;
  throw ZipError("cannot create " + shown_ + ": " + why);
}

TargetFolder::File::File(File&& o) noexcept
    : folder_(std::exchange(o.folder_, -1)),
      fd_(std::exchange(o.fd_, -1)),
      name_(std::move(o.name_)),
      part_(std::move(o.part_)),
      shown_(std::move(o.shown_)),
      committed_(std::exchange(o.committed_, true)) {}

TargetFolder::File::~File() {
  if (fd_ >= 0) ::close(fd_);
  if (folder_ >= 0) {
    if (!committed_) ::unlinkat(folder_, part_.c_str(), 0);
    ::close(folder_);
  }
}

void TargetFolder::File::Write(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw ZipError("cannot write " + shown_ + ": " + std::strerror(n < 0 ? errno : EIO));
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void TargetFolder::File::Commit() {
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) throw ZipError("cannot write " + shown_ + ": " + Errno());
  // A rename replaces a link at the target's name; it never writes through it.
  if (::renameat(folder_, part_.c_str(), folder_, name_.c_str()) != 0)
    throw ZipError("cannot create " + shown_ + ": " + Errno());
  committed_ = true;
}

struct ZipExtractor::Impl {
  zip_t* za = nullptr;
  std::string archive;
  std::unique_ptr<TargetFolder> target;
  UnzipFilter filter;
  EntryCallback on_entry;
  UnzipProgress progress;
  zip_int64_t next = 0;
  bool failed = false;

  ~Impl() { Close(); }

  void Close() {
    if (za) zip_discard(za);
    za = nullptr;
  }

  // Returns whether the entry was written (false: skipped).
  bool Extract(zip_uint64_t index) {
    const char* raw = zip_get_name(za, index, ZIP_FL_ENC_RAW);
    if (!raw) throw ZipError(zip_strerror(za));
    // Entry names are read as UTF-8, whatever the archive's flags say.
    const std::string name = UnzipEntryName(engine::Utf8Sanitize(raw));
    if (name.empty() || !filter.Takes(name)) return false;

    if (name.back() == '/') {
      target->CreateFolder(name);
      return true;
    }
    TargetFolder::File out = target->NewFile(name);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(za, index, 0), &zip_fclose);
    if (!in) throw ZipError("cannot read " + name + ": " + zip_strerror(za));
    char buf[kCopyBuffer];
    while (true) {
      zip_int64_t n = zip_fread(in.get(), buf, sizeof buf);
      if (n < 0) throw ZipError("cannot read " + name + ": " + zip_file_strerror(in.get()));
      if (n == 0) break;
      out.Write(buf, static_cast<size_t>(n));
      progress.bytes_written += n;
    }
    // The checksum is compared when the end of the data is read; closing reports any late error too.
    if (int err = zip_fclose(in.release()); err != 0)
      throw ZipError("cannot read " + name + ": " + engine::ZipErrorText(err));
    out.Commit();
    return true;
  }
};

ZipExtractor::ZipExtractor(const fs::path& archive, const fs::path& dir, UnzipFilter filter, EntryCallback on_entry)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.archive = archive.string();
  m.filter = std::move(filter);
  m.on_entry = std::move(on_entry);
  int err = 0;
  m.za = zip_open(m.archive.c_str(), ZIP_RDONLY, &err);
  if (!m.za) throw ZipError("cannot open zip archive " + m.archive + ": " + engine::ZipErrorText(err));
  // From here a throw closes the archive through ~Impl: impl_ is a complete member.
  m.progress.entries_total = zip_get_num_entries(m.za, 0);
  for (zip_int64_t i = 0; i < m.progress.entries_total; ++i) {
    zip_stat_t st;
    if (zip_stat_index(m.za, static_cast<zip_uint64_t>(i), 0, &st) != 0)
      throw ZipError("damaged zip archive " + m.archive + ": " + zip_strerror(m.za));
    if (st.valid & ZIP_STAT_COMP_SIZE) m.progress.compressed_total += static_cast<int64_t>(st.comp_size);
    if (st.valid & ZIP_STAT_SIZE) m.progress.bytes_total += static_cast<int64_t>(st.size);
  }
  CheckNoOverlap(m.archive, m.za);
  m.target = std::make_unique<TargetFolder>(dir);
}

ZipExtractor::~ZipExtractor() = default;

bool ZipExtractor::Step(int64_t budget) {
  Impl& m = *impl_;
  if (!m.za) return true;
  int64_t used = 0;
  try {
    while (m.next < m.progress.entries_total) {
      const auto index = static_cast<zip_uint64_t>(m.next++);
      zip_stat_t st;
      if (zip_stat_index(m.za, index, 0, &st) != 0) throw ZipError(zip_strerror(m.za));
      const int64_t comp = (st.valid & ZIP_STAT_COMP_SIZE) ? static_cast<int64_t>(st.comp_size) : 0;
      m.progress.compressed_done += comp;
      used += comp;
      const bool written = m.Extract(index);
      ++m.progress.entries_done;
      if (m.on_entry) m.on_entry(m.progress);
      // A skipped entry counts toward the budget but never ends the slice by itself.
      if (written && used >= budget && m.next < m.progress.entries_total) return false;
    }
  } catch (const std::exception& e) {
    m.failed = true;
    m.Close();
    throw ZipError("unpacking " + m.archive + ": " + e.what());
  }
  m.Close();
  return true;
}

bool ZipExtractor::Done() const { return impl_->za == nullptr; }
bool ZipExtractor::Failed() const { return impl_->failed; }
const UnzipProgress& ZipExtractor::Progress() const { return impl_->progress; }

void ZipTools::PackFiles(const std::string& filename, const std::string& directory) {
  const fs::path root(directory);
  if (!fs::is_directory(root)) throw ZipError("cannot pack " + directory + ": not a directory");

  struct Item {
    std::string name;
    fs::path path;
    bool dir;
  };
  std::vector<Item> items;
  try {
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      const fs::directory_entry& e = *it;
      std::string name = e.path().lexically_relative(root).generic_string();
      if (e.is_directory() && !e.is_symlink()) {
        if (fs::directory_iterator(e.path()) == fs::directory_iterator()) items.push_back({name, e.path(), true});
      } else if (e.is_regular_file()) {
        items.push_back({name, e.path(), false});
      }
    }
  } catch (const fs::filesystem_error& e) {
    throw ZipError("cannot pack " + directory + ": " + e.what());
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });

  if (items.empty()) {
    // The zip library writes no file for an archive without entries; an empty archive is still one.
    static const char kEmptyZip[22] = {'P', 'K', 5, 6};
    std::ofstream out(filename, std::ios::binary | std::ios::trunc);
    out.write(kEmptyZip, sizeof kEmptyZip);
    out.close();
    if (!out) throw ZipError("cannot write zip archive " + filename);
    return;
  }

  int err = 0;
  zip_t* za = zip_open(filename.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) throw ZipError("cannot write zip archive " + filename + ": " + engine::ZipErrorText(err));
  auto fail = [&](const std::string& what) {
    std::string why = what + ": " + zip_strerror(za);
    zip_discard(za);
    throw ZipError("cannot write zip archive " + filename + ": " + why);
  };
  for (const Item& item : items) {
    if (item.dir) {
      if (zip_dir_add(za, item.name.c_str(), ZIP_FL_ENC_UTF_8) < 0) fail(item.name);
      continue;
    }
    zip_source_t* src = zip_source_file(za, item.path.c_str(), 0, -1);
    if (!src) fail(item.name);
    if (zip_file_add(za, item.name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(src);
      fail(item.name);
    }
  }
  // Sources are read here; libzip writes a temporary archive and renames it into place.
  if (zip_close(za) != 0) fail("close");
}

bool ZipTools::UnpackFiles(const std::string& file, const std::string& dir, const std::string& include_path,
                           const std::string& exclude_path) {
  ZipExtractor(file, dir, UnzipFilter::FromLists(include_path, exclude_path)).Run();
  return true;
}

bool ZipTools::UnpackUseZipFile(const std::string& file, const std::string& dir, const std::string& include_path,
                                const std::string& exclude_path) {
  try {
    ZipExtractor(file, dir, UnzipFilter::FromLists(include_path, exclude_path)).Run();
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("解压出错:") + e.what());
    return false;
  }
}

}  // namespace files
