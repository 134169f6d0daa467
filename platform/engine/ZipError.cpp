/*
 * Turns a libzip error code into text, copied before the error object that owns it is released.
 */
#include "platform/engine/ZipError.h"

#include <zip.h>

namespace engine {

std::string ZipErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}

}  // namespace engine
