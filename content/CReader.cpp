#include "content/CReader.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "files/CodecText.h"
#include "files/TextEncoding.h"

namespace content {

CReader::CReader(const std::string& name, bool decode) {
  // Opened for reading only, so a file that another handle writes meanwhile can still be read.
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    const int e = errno ? errno : ENOENT;
    throw std::filesystem::filesystem_error("cannot open file", name, std::error_code(e, std::generic_category()));
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad())
    throw std::filesystem::filesystem_error("cannot read file", name, std::make_error_code(std::errc::io_error));
  text = files::ReadText(bytes.str());
  if (decode) {
    std::optional<std::string> plain = files::CodecText::Decode(text);
    if (!plain) throw std::invalid_argument("the text of " + name + " is not codec text");
    text = std::move(*plain);
  }
}

bool CReader::hasLine() {
  if (closed_) throw std::logic_error("cannot read from a closed reader");
  if (sr >= text.size()) {
    content.reset();
    return false;
  }
  const size_t end = text.find_first_of("\r\n", sr);
  if (end == std::string::npos) {
    content = text.substr(sr);
    sr = text.size();
  } else {
    content = text.substr(sr, end - sr);
    sr = end + 1;
    if (text[end] == '\r' && sr < text.size() && text[sr] == '\n') ++sr;
  }
  return !content->empty();
}

}  // namespace content
