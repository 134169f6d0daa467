// UTF-8 checks for the codec's strings: well-formed text passes through untouched, and each maximal
// ill-formed subsequence becomes U+FFFD, as a standard decoder reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Velmora::Serialization {

// Length of the well-formed UTF-8 prefix of [p, p + n); n when all of it is well formed.
size_t Utf8ValidPrefix(const uint8_t* p, size_t n);

// The bytes with every ill-formed subsequence replaced by EF BF BD.
std::string Utf8Sanitize(const uint8_t* p, size_t n);

}  // namespace Velmora::Serialization
