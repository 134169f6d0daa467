#include "files/ZipTools.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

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

// A file created next to its target and renamed over it once complete; removed if never committed.
class PartFile {
 public:
  explicit PartFile(const std::string& target) : target_(target) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      // A short name beside the target, so that a target name near the length limit still fits.
      path_ = (fs::path(target).parent_path() / (".zvpart-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(counter++))).string();
      // O_EXCL also refuses to open through a link that happens to sit at that name.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) return;
      if (errno != EEXIST) break;
    }
    throw ZipError("cannot create " + target + ": " + std::strerror(errno));
  }
  ~PartFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  void Write(const char* data, size_t size) {
    while (size > 0) {
      ssize_t n = ::write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw ZipError("cannot write " + target_ + ": " + std::strerror(n < 0 ? errno : EIO));
      data += n;
      size -= static_cast<size_t>(n);
    }
  }

  void Commit() {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw ZipError("cannot write " + target_ + ": " + std::strerror(errno));
    if (::rename(path_.c_str(), target_.c_str()) != 0)
      throw ZipError("cannot create " + target_ + ": " + std::strerror(errno));
    committed_ = true;
  }

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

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

struct ZipExtractor::Impl {
  zip_t* za = nullptr;
  std::string archive;
  std::string dir;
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

    const size_t slash = name.rfind('/');
    const std::string dir_part = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string file_part = slash == std::string::npos ? name : name.substr(slash + 1);
    try {
      if (!dir_part.empty()) fs::create_directories(fs::path(dir + "/" + dir_part));
    } catch (const fs::filesystem_error& e) {
      throw ZipError("cannot create folder for " + name + ": " + e.code().message());
    }
    if (file_part.empty()) return true;

    PartFile out(dir + "/" + name);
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
  m.dir = dir.string();
  m.filter = std::move(filter);
  m.on_entry = std::move(on_entry);
  int err = 0;
  m.za = zip_open(m.archive.c_str(), ZIP_RDONLY, &err);
  if (!m.za) throw ZipError("cannot open zip archive " + m.archive + ": " + engine::ZipErrorText(err));
  m.progress.entries_total = zip_get_num_entries(m.za, 0);
  for (zip_int64_t i = 0; i < m.progress.entries_total; ++i) {
    zip_stat_t st;
    if (zip_stat_index(m.za, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
      std::string why = zip_strerror(m.za);
      m.Close();
      throw ZipError("damaged zip archive " + m.archive + ": " + why);
    }
    if (st.valid & ZIP_STAT_COMP_SIZE) m.progress.compressed_total += static_cast<int64_t>(st.comp_size);
    if (st.valid & ZIP_STAT_SIZE) m.progress.bytes_total += static_cast<int64_t>(st.size);
  }
  try {
    fs::create_directories(dir);
  } catch (const fs::filesystem_error& e) {
    m.Close();
    throw ZipError("cannot create folder " + m.dir + ": " + e.code().message());
  }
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
