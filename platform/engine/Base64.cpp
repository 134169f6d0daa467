/*
 * Converts between bytes and Base64 text with nettle. Decoding first strips white space and checks
 * length, padding and alphabet, then lets nettle decode; a failure at either stage gives nullopt,
 * while empty or all-blank text gives an empty string.
 */
#include "platform/engine/Base64.h"

#include <nettle/base64.h>

#include <cstdint>

namespace engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (!IsSpace(c)) clean += c;
  if (clean.size() % 4 != 0) return std::nullopt;
  // The count stops at two, so in "A===" the first "=" is left in the data part and fails the
  // alphabet check.
  size_t pad = 0;
  while (pad < 2 && pad < clean.size() && clean[clean.size() - 1 - pad] == '=') ++pad;
  // Checked here since nettle takes a third "=" ("A===" as no bytes); it checks the unused bits itself.
  for (size_t i = 0; i + pad < clean.size(); ++i)
    if (!IsAlphabet(clean[i])) return std::nullopt;
  std::string out(BASE64_DECODE_LENGTH(clean.size()), '\0');
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  // n goes in as the buffer's capacity and comes out as the bytes written: "TQ==" starts with room
  // for 3 and is cut to 1.
  size_t n = out.size();
  if (!base64_decode_update(&ctx, &n, reinterpret_cast<uint8_t*>(out.data()), clean.size(), clean.data()) ||
      !base64_decode_final(&ctx))
    return std::nullopt;
  out.resize(n);
  return out;
}

}  // namespace engine
