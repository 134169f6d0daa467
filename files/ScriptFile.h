// Reads a script file from disk: every script file is stored as codec text (files/CodecText.h).
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace files {

class ScriptLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The decoded script bytes (UTF-8) to hand to the interpreter as the chunk. Absent when no file is at
// `path` (to the loader the script does not exist). Throws ScriptLoadError naming the file when it cannot
// be read or does not hold valid codec text.
std::optional<std::string> ReadScriptFile(const std::filesystem::path& path);

}  // namespace files
