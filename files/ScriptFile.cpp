#include "files/ScriptFile.h"

#include <fstream>
#include <system_error>

#include "files/CodecText.h"
#include "files/TextEncoding.h"

namespace files {

namespace fs = std::filesystem;

std::optional<std::string> ReadScriptFile(const fs::path& path) {
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptLoadError("cannot read script file " + path.string());
  std::string raw;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) raw.append(buf, static_cast<size_t>(in.gcount()));
  if (in.bad()) throw ScriptLoadError("cannot read script file " + path.string());
  // The file is read as text first, so a byte-order mark before the codec text is no fault.
  std::optional<std::string> script;
  try {
    script = CodecText::Decode(ReadText(raw));
  } catch (const CodecError& e) {
    throw ScriptLoadError("cannot load script file " + path.string() + ": " + e.what());
  }
  if (!script) throw ScriptLoadError("cannot load script file " + path.string() + ": not codec text");
  return script;
}

}  // namespace files
