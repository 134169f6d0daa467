// CReader: a whole text file read at once, optionally through the text codec, handed out as a whole, as
// bytes, or line by line. Main thread (scripts).
#pragma once

#include <optional>
#include <string>

namespace content {

class CReader {
 public:
  // Reads `name` whole (UTF-8; a byte-order mark selects its encoding and is dropped) and, with `decode`,
  // replaces the text by its codec decoding. Throws std::filesystem::filesystem_error when the file cannot
  // be read, std::invalid_argument when the decoding gives no text, files::CodecError on a bad cipher text.
  CReader(const std::string& name, bool decode);

  // Reads the next line (ending at "\n", "\r" or "\r\n") into the current line; true when there is one
  // and it is not empty. Throws std::logic_error after close().
  bool hasLine();
  // The line read by the last hasLine; none before the first and at the end of the text.
  const std::optional<std::string>& readline() const { return content; }
  const std::string& GetBytes() const { return text; }
  const std::string& GetContent() const { return text; }
  void close() { closed_ = true; }

 private:
  std::string text;
  size_t sr = 0;  // the line reader's position in `text`
  std::optional<std::string> content;
  bool closed_ = false;
};

}  // namespace content
