// Builds test archives with libzip and lists what an unpack left on disk.
#pragma once

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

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

}  // namespace testing_support
