// Builds test archives with libzip and lists what an unpack left on disk.
#pragma once

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace testing_support {

struct ZipEntry {
  std::string name;
  std::string data;
  bool store = false;        // no compression, so compressed size = data size
  uint32_t unix_mode = 0;    // e.g. 0120777 marks a symbolic link
};

inline void MakeZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) throw std::runtime_error("zip_open failed");
  for (const ZipEntry& e : entries) {
    zip_int64_t i;
    if (!e.name.empty() && e.name.back() == '/' && e.data.empty()) {
      i = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
      i = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_RAW);
      if (i >= 0 && e.store) zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    }
    if (i < 0) throw std::runtime_error(std::string("cannot add ") + e.name + ": " + zip_strerror(za));
    if (e.unix_mode)
      zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, e.unix_mode << 16);
  }
  if (zip_close(za) != 0) throw std::runtime_error(std::string("zip_close failed: ") + zip_strerror(za));
}

// Entry names in archive order.
inline std::vector<std::string> ZipNames(const std::filesystem::path& path) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!za) throw std::runtime_error("zip_open failed");
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
    names.emplace_back(zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW));
  zip_discard(za);
  return names;
}

// Every path under root, relative, folders with a trailing '/', links with a trailing '@'.
inline std::set<std::string> Tree(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::set<std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = it->path().lexically_relative(root).generic_string();
    if (it->is_symlink())
      out.insert(rel + "@");
    else if (it->is_directory())
      out.insert(rel + "/");
    else
      out.insert(rel);
  }
  return out;
}

// Archives whose entries share bytes, built from sound ones by rewriting the central directory (no
// archive comment). Each entry's own checksum still matches, so only the overlap tells them apart.
namespace overlap {

inline uint32_t Get(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}
inline void Put(std::string& b, size_t at, int bytes, uint32_t v) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
// `bytes` up to its central directory, then `records` as the directory and a matching end record.
inline std::string WithDirectory(const std::string& bytes, const std::string& records, uint16_t count) {
  const size_t eocd = bytes.size() - 22;
  const size_t cd = Get(bytes, eocd + 16, 4);
  std::string end = bytes.substr(eocd);
  Put(end, 8, 2, count);
  Put(end, 10, 2, count);
  Put(end, 12, 4, static_cast<uint32_t>(records.size()));
  return bytes.substr(0, cd) + records + end;
}

}  // namespace overlap

// One stored entry "f00" of `data`, listed `copies` times in the directory as "f00", "f01"...: every
// listing points at the one local header.
inline std::string OneHeaderListedOften(const std::filesystem::path& scratch, const std::string& data, int copies) {
  MakeZip(scratch, {{"f00", data, true}});
  const std::string b = ReadFile(scratch);
  const size_t eocd = b.size() - 22;
  const std::string record = b.substr(overlap::Get(b, eocd + 16, 4), overlap::Get(b, eocd + 12, 4));
  std::string records;
  for (int i = 0; i < copies; ++i) {
    std::string r = record;
    r[46 + 1] = static_cast<char>('0' + i / 10);
    r[46 + 2] = static_cast<char>('0' + i % 10);
    records += r;
  }
  return overlap::WithDirectory(b, records, static_cast<uint16_t>(copies));
}

// A stored entry "a" whose data holds the whole local record of a second entry "b", which the directory
// lists too.
inline std::string EntryInsideAnother(const std::filesystem::path& scratch) {
  MakeZip(scratch, {{"b", "the inner entry's data", true}});
  const std::string inner = ReadFile(scratch);
  const size_t inner_eocd = inner.size() - 22;
  const size_t inner_cd = overlap::Get(inner, inner_eocd + 16, 4);
  const std::string inner_local = inner.substr(0, inner_cd);
  std::string b_record = inner.substr(inner_cd, overlap::Get(inner, inner_eocd + 12, 4));

  const std::string lead = "lead";
  MakeZip(scratch, {{"a", lead + inner_local, true}});
  const std::string outer = ReadFile(scratch);
  const size_t eocd = outer.size() - 22;
  const size_t cd = overlap::Get(outer, eocd + 16, 4);
  const std::string a_record = outer.substr(cd, overlap::Get(outer, eocd + 12, 4));
  // "a"'s data starts after its 30-byte header, its name and its extra field.
  const size_t a_data = 30 + overlap::Get(outer, 26, 2) + overlap::Get(outer, 28, 2);
  overlap::Put(b_record, 42, 4, static_cast<uint32_t>(a_data + lead.size()));
  return overlap::WithDirectory(outer, a_record + b_record, 2);
}

}  // namespace testing_support
