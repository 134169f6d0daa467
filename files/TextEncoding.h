// Bytes to UTF-8 text the way stored text is read: a leading byte-order mark picks the encoding and is
// dropped, and anything that is not a valid sequence becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace files {

// Honours a UTF-8, UTF-16 (LE/BE) or UTF-32 (LE/BE) byte-order mark; without one the bytes are UTF-8.
std::string ReadText(std::string_view bytes);

}  // namespace files
