#include "files/FileTools.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace files {

namespace fs = std::filesystem;

bool FileTools::IsDirExist(const std::string& file) {
  std::error_code ec;
  return fs::is_directory(fs::path(file), ec);
}

bool FileTools::MatchesPattern(const std::string& name, const std::string& pattern) {
  if (pattern == "*.*") return true;  // the usual "every file" pattern, dot or not
  // Greedy match with one backtrack point at the last '*': linear in practice, no recursion.
  size_t n = 0, p = 0, star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> FileTools::GetFiles(const std::string& path, const std::string& searchPattern) {
  const fs::path dir(path);
  if (!fs::is_directory(dir))
    throw fs::filesystem_error("not a directory", dir, std::make_error_code(std::errc::no_such_file_or_directory));
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    std::error_code ec;
    if (e.is_directory(ec)) continue;
    std::string name = e.path().filename().string();
    if (MatchesPattern(name, searchPattern)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> out;
  out.reserve(names.size());
  for (const std::string& name : names) out.push_back((dir / name).string());
  return out;
}

// create_directories itself throws when a file is at `path` or on the way to it.
void FileTools::CreateDirectory(const std::string& path) { fs::create_directories(fs::path(path)); }

void FileTools::DeleteFile(const std::string& path, bool isDir) {
  const fs::path p(path);
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(p, ec);
  if (!fs::exists(own)) return;
  const bool dir = fs::is_directory(fs::status(p, ec));
  if (dir && !isDir) return;
  // remove_all does not follow links inside the tree; a link at `path` itself goes, not its target.
  if (dir && !fs::is_symlink(own))
    fs::remove_all(p);
  else
    fs::remove(p);
}

}  // namespace files
