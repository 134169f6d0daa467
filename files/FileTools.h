// File and directory helpers that scripts and the start-up reach through the service module. Failures
// are thrown (std::filesystem::filesystem_error); the script binding turns them into script errors.
// Main thread only, like every script-facing file operation.
#pragma once

#include <string>
#include <vector>

namespace files {

class FileTools {
 public:
  // Whether a directory (or a link to one) is at `file`; never throws.
  static bool IsDirExist(const std::string& file);

  // Full paths (`path` joined with the name) of the files directly inside `path` whose name matches
  // `searchPattern` ('*' any run, '?' one character; case-sensitive), sorted by name. Throws when `path`
  // is not a directory.
  static std::vector<std::string> GetFiles(const std::string& path, const std::string& searchPattern);

  // Creates the directory and any missing parents; an existing one is no error.
  static void CreateDirectory(const std::string& path);

  // With `isDir` and a directory at `path`: removes it with everything inside (links inside are
  // removed, never followed). Otherwise removes the file at `path` if there is one; else does nothing.
  static void DeleteFile(const std::string& path, bool isDir = false);

  // Whether `name` matches a '*' / '?' pattern; "*.*" matches every name.
  static bool MatchesPattern(const std::string& name, const std::string& pattern);
};

}  // namespace files
