// The script-visible class Utils: the text codec of files/CodecText.h under its script names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/CodecText.h"

namespace host {

using files::CodecError;

class Utils : public files::CodecText {
 public:
  static constexpr bool isScriptCode = true;

  static std::optional<std::string> DecodeCSV(std::string_view data) { return Decode(data); }
};

}  // namespace host
