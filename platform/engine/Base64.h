// Standard Base64 (the "A-Z a-z 0-9 + /" alphabet with "=" padding): the one decoder of the stored codec
// text and of the asset catalog's binary payloads. Stateless; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Without line breaks.
std::string Base64Encode(std::string_view bytes);

// The bytes of `text`, or none when it is not Base64. White space (blank, tab, line feed, vertical tab,
// form feed, carriage return) is skipped wherever it stands; what is left must be whole groups of four
// characters, "=" only as one or two last characters, and the unused low bits of the last data character
// zero, so each byte string has exactly one spelling apart from white space.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
