// Zip packing and the one safe extractor of the project. The service module's helpers unpack through it
// at start-up and for scripts, and the downloads unpack their archives through it.
//
// Unpacking rules: an entry's name has every '\' turned into '/' and every blank removed; a name that is
// then empty or would leave the target folder (a ".." part, a rooted name, a drive letter) is skipped.
// Entries are written through a TargetFolder: as plain files (never links), each through a temporary
// file that replaces the target only once the entry has been read in full and its checksum matched, so
// a damaged entry leaves the previous file in place, and never through a link at a folder part. A
// damaged archive is always an error; an archive whose entries share bytes (two entries listing one
// local header, or an entry's data holding another entry) counts as damaged and is refused before
// anything is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace files {

class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Prefix tests on the normalised entry name. An empty list tests nothing.
struct UnzipFilter {
  std::vector<std::string> include;  // the entry must start with one of these
  std::vector<std::string> exclude;  // the entry must start with none of these

  // Each text split at every ';' with empty pieces kept (an empty piece matches every name); the empty
  // text gives an empty list.
  static UnzipFilter FromLists(std::string_view include_path, std::string_view exclude_path);
  bool Takes(std::string_view name) const;
};

// An entry's name with every '\' turned into '/' and every blank removed, as packages list and unpack it.
std::string NormalizeEntryName(std::string_view raw_name);

// The entry's name under the target folder after normalisation, or "" when the entry is skipped.
std::string UnzipEntryName(std::string_view raw_name);

struct UnzipProgress {
  int64_t entries_done = 0;      // entries finished (written or skipped)
  int64_t entries_total = 0;
  int64_t compressed_done = 0;   // compressed sizes of the entries reached so far, the failing one included
  int64_t compressed_total = 0;
  int64_t bytes_written = 0;     // file bytes written
  int64_t bytes_total = 0;       // uncompressed sizes of all entries
};

// A folder that files are written into by relative names ('/' separators; "" and "." parts are ignored,
// names come through UnzipEntryName first). Every folder part below it is created or opened without
// following links, so nothing is ever written outside it: a link (or a file) at a folder part refuses
// the write with ZipError. A file is written as a temporary file beside its target and renamed over it
// once complete, so a link already at the file's name is replaced by the file, never written through.
// The folder itself may be a link. Not thread-safe: one thread at a time, any thread.
class TargetFolder {
 public:
  // Creates `dir` and its parents when missing. Throws ZipError.
  explicit TargetFolder(const std::filesystem::path& dir);
  ~TargetFolder();
  TargetFolder(const TargetFolder&) = delete;
  TargetFolder& operator=(const TargetFolder&) = delete;

  // Creates the folder `rel` below the target, with its missing parents. Throws ZipError.
  void CreateFolder(std::string_view rel);

  // A file on its way to `rel` (its folder made as by CreateFolder): removed unless committed.
  class File {
   public:
    ~File();
    File(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File& operator=(File&&) = delete;
    // Throw ZipError.
    void Write(const char* data, size_t size);
    void Commit();

   private:
    friend class TargetFolder;
    File(int folder, std::string name, std::string shown);
    int folder_ = -1;   // the open parent folder
    int fd_ = -1;
    std::string name_;  // the target's name inside folder_
    std::string part_;  // the temporary file's name inside folder_
    std::string shown_; // the target's path, for messages
    bool committed_ = false;
  };
  File NewFile(std::string_view rel);

 private:
  // The folder `rel` below the target, created when missing and opened; the caller closes it.
  int OpenFolder(std::string_view rel, std::string_view shown);
  std::string path_;
  int fd_ = -1;
};

// Unpacks one archive into a folder, all at once (Run) or a slice at a time (Step), e.g. with a budget of
// compressed bytes per frame. The archive is read through its central directory, entries in its order
// (the order they were written in), and each entry's data is checked against its checksum and size.
// Not thread-safe: one thread at a time, any thread.
class ZipExtractor {
 public:
  // Called after each entry, on the thread that runs Step.
  using EntryCallback = std::function<void(const UnzipProgress&)>;

  // Opens the archive (through its central directory) and creates `dir` when it is missing. Throws
  // ZipError when the archive cannot be opened or is not a zip archive.
  ZipExtractor(const std::filesystem::path& archive, const std::filesystem::path& dir, UnzipFilter filter = {},
               EntryCallback on_entry = {});
  ~ZipExtractor();
  ZipExtractor(const ZipExtractor&) = delete;
  ZipExtractor& operator=(const ZipExtractor&) = delete;

  // Unpacks entries until the compressed sizes reached in this call add up to `budget` or more (tested
  // after each written entry, so one large entry is never split) or none is left. Returns true once every
  // entry is done; the archive is then closed. Throws ZipError on a damaged archive or a failed write;
  // files written before stay, the archive is closed and later calls return true.
  bool Step(int64_t budget = std::numeric_limits<int64_t>::max());
  void Run() { while (!Step()) {} }

  bool Done() const;
  bool Failed() const;
  const UnzipProgress& Progress() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The service module's zip helpers, under their script names. Main thread.
class ZipTools {
 public:
  // Writes the archive `filename` holding every file under `directory` (recursively; empty directories
  // as directory entries), names relative to `directory` with '/' separators, in UTF-8. Throws ZipError.
  static void PackFiles(const std::string& filename, const std::string& directory);

  // Unpack `file` into `dir` (created when missing; existing files are replaced); `include_path` and
  // `exclude_path` are ';'-separated prefix lists ("" for none). Both read the same way and differ in
  // failure handling: UnpackFiles throws ZipError; UnpackUseZipFile logs "解压出错:" + the message to the
  // engine error log and returns false. Files written before a failure stay.
  static bool UnpackFiles(const std::string& file, const std::string& dir, const std::string& include_path,
                          const std::string& exclude_path);
  static bool UnpackUseZipFile(const std::string& file, const std::string& dir, const std::string& include_path,
                               const std::string& exclude_path);
};

}  // namespace files
